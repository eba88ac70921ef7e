#pragma once
// A modal dialog over the store: the component on its root owns the dialog's opening and closing sequence and
// the hook through which its owner fills it. The interface manager opens and closes dialogs by name (the root
// object's name); everyone else asks it to through GameEvents.
//
// Content layout (each dialog authored in its own template, placed by the heads-up display):
//   <Dialog>            an Image over the whole screen, the backdrop: it takes the pointer, so nothing under an
//                       open dialog (the joystick) is touched; at rest its colour is (0, 0, 0, 0)
//     Content           the panel; at rest scaled to (0, 0, 0)
// A dialog is closed (inactive, at rest) → opening (the sequence plays forward for showTime) → open → closing
// (played backward) → closed (deactivated when the sequence is back at its start). The same paused sequence is
// played both ways, so a dialog closed while it opens reverses from where it is.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Signal.h"
#include "platform/tween/Sequence.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

class Dialog : public platform::ComponentOf<Dialog> {
 public:
  /// Seconds of the opening (and closing) animation, and the backdrop's opacity when open; the interface manager
  /// sets them from its own content before the first opening.
  float showTime = 0.3f;
  float fadeValue = 0.3f;

  /// The owner's fill hook: emitted on every opening, after the sequence exists and before the dialog shows. An
  /// exception from it (broken content) leaves the dialog closed.
  platform::Signal<> filling;

  /// The sequence, made on the first opening and kept for the scene's life; empty before.
  const platform::SequenceHandle& Sequence() const { return sequence_; }
  const std::string& DialogName() const;

  /// Makes the sequence on the first call (putting the dialog at rest), fills the dialog, activates it and plays
  /// the sequence forward (nothing more when already open). Throws platform::ContentError when the dialog has no
  /// backdrop Image or no "Content".
  void Open();
  /// Plays the sequence backward; a dialog never opened (no sequence) is left as it is.
  void Close();
  /// Active (opening, open or closing).
  bool IsShown() const;
  /// Done opening and not closing: a tap now lands on what the player sees.
  bool Settled() const;

  /// Backdrop colour (0, 0, 0, 0) and "Content" scale (0, 0, 0).
  static void InitDialogNormalValue(platform::SceneObject& dialog);

 private:
  void InitDialogAnimation();
  platform::SequenceHandle sequence_;
};

/// Every dialog of `scene`, shown or not, in scene order.
std::vector<Dialog*> FindDialogs(const platform::Scene& scene);
/// The dialog called `name` in the scene of `anywhere`, shown or not; nullptr when there is none.
Dialog* FindDialog(const platform::SceneObject& anywhere, std::string_view name);
