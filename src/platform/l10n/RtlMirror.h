#pragma once
// Lays out what is inside its object as its mirror image while the current language reads right to left, so a
// dialog's row starts at the right as an Arabic reader expects: the icon on the right, the label beside it, the
// buttons on the left, and the texts aligned to the right.
//
// Content: {"type": "RtlMirror"} on a row (or any element). The element's own place in its parent stays; every
// rectangle inside it swaps its horizontal anchors and pivot and takes the opposite horizontal position, and the
// texts of the element and of everything inside swap left and right alignment. A descendant with an RtlMirror of
// its own is left to it. Sprites are not flipped: icons and numbers read the same in every language.
//
// It follows the language from its start to its destruction, hidden or not, and mirrors back when the language
// turns left to right again.
#include "platform/Component.h"

namespace platform {

class SceneObject;

class RtlMirror : public ComponentOf<RtlMirror> {
 public:
  RtlMirror() = default;
  /// A copy is laid out as its original is, and follows the language once started.
  RtlMirror(const RtlMirror& other) : ComponentOf<RtlMirror>(other), mirrored_(other.mirrored_) {}
  RtlMirror& operator=(const RtlMirror&) = delete;

  /// After every Awake of its tree, so the rectangles inside have had their first layout.
  void Start() override;
  void OnDestroy() override;

  /// Whether the inside is now laid out right to left.
  bool mirrored() const { return mirrored_; }
  /// Lays the inside out for the current language's direction; nothing when it already is.
  void Refresh();

 private:
  void MirrorTexts(SceneObject& object);
  void MirrorInside(SceneObject& object);

  bool mirrored_ = false;
  int listener_ = 0;
};

}  // namespace platform
