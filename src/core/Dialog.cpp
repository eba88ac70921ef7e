/*
 * Plays one tween sequence forward to open a dialog and backward to close it, so both directions
 * share the same timing and an interrupted opening turns round where it stands. The first opening
 * builds the sequence, and only the rewind to its start deactivates the object.
 */
#include "core/Dialog.h"

#include "platform/Require.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

using platform::SceneObject;
using platform::Vec3;
namespace Tweens = platform::Tweens;

const std::string& Dialog::DialogName() const { return gameObject().name(); }

void Dialog::Open() {
  if (!sequence_) InitDialogAnimation();
  filling.Emit();
  gameObject().SetActive(true);
  sequence_.PlayForward();
}

void Dialog::Close() { sequence_.PlayBackwards(); }

bool Dialog::IsShown() const { return gameObject().activeInHierarchy(); }

// The direction is tested as well as the playing state, so a closing dialog that has stopped but
// is still active does not count as open.
bool Dialog::Settled() const { return IsShown() && !sequence_.IsPlaying() && !(sequence_ && sequence_->IsBackwards()); }

void Dialog::InitDialogAnimation() {
  SceneObject& dialog = gameObject();
  // Both lookups come before any change, so broken content throws with the sequence still empty
  // and the next Open tries again.
  auto& backdrop = platform::RequireComponent<platform::Image>(dialog);
  SceneObject& content = platform::RequireChild(dialog, "Content");
  InitDialogNormalValue(dialog);
  // The rewind callback tests this reference before using it, so it does nothing once the dialog
  // object is gone.
  platform::Ref<SceneObject> closing(&dialog);
  platform::Sequence& built = Tweens::CreateSequence();
  built.Insert(0.f, Tweens::Fade(backdrop, fadeValue, showTime).SetEase(platform::Ease::Linear))
      .Insert(0.f, Tweens::Scale(content.transform(), Vec3(1.f), showTime).SetEase(platform::Ease::OutBack))
      .SetAutoKill(false)
      .OnRewind([closing] {
        if (closing) closing->SetActive(false);
      });
  // Building must not start the animation: Open plays it only after the fill hook has run and the
  // object is active.
  built.Pause();
  sequence_ = built;
}

void Dialog::InitDialogNormalValue(SceneObject& dialog) {
  if (auto* backdrop = dialog.GetComponent<platform::Image>()) backdrop->color = {0.f, 0.f, 0.f, 0.f};
  if (SceneObject* content = dialog.Find("Content")) content->transform().SetLocalScale(Vec3(0.f));
}

std::vector<Dialog*> FindDialogs(const platform::Scene& scene) {
  std::vector<Dialog*> found;
  for (const auto& root : scene.roots())
    for (Dialog* dialog : root->GetComponentsInChildren<Dialog>(true)) found.push_back(dialog);
  return found;
}

Dialog* FindDialog(const SceneObject& anywhere, std::string_view name) {
  if (const platform::Scene* scene = anywhere.scene())
    for (Dialog* dialog : FindDialogs(*scene))
      if (dialog->DialogName() == name) return dialog;
  return nullptr;
}
