/*
 * Flips the horizontal layout inside an object when the reading direction changes. Start adds
 * Refresh as a language listener and runs it once; Refresh walks the children only when the
 * direction differs from mirrored_. The flip is its own inverse, so the same walk restores the
 * left-to-right layout, and an extra walk would undo it.
 */
#include "platform/l10n/RtlMirror.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

Text::Alignment Mirrored(Text::Alignment a) {
  using A = Text::Alignment;
  switch (a) {
    case A::UpperLeft: return A::UpperRight;
    case A::UpperRight: return A::UpperLeft;
    case A::MiddleLeft: return A::MiddleRight;
    case A::MiddleRight: return A::MiddleLeft;
    case A::LowerLeft: return A::LowerRight;
    case A::LowerRight: return A::LowerLeft;
    default: return a;
  }
}

// Anchors 0 to 0.25 with pivot 0 and x 10 become anchors 0.75 to 1 with pivot 1 and x −10; the
// vertical values stay.
void MirrorRect(RectTransform& rect) {
  rect.Layout();  // a rectangle that was never laid out takes its content position first
  const Vec2 at = rect.anchoredPosition();
  // Kept aside because the next line overwrites anchorMin.x, which anchorMax.x still needs.
  const float minX = rect.anchorMin.x;
  rect.anchorMin.x = 1.f - rect.anchorMax.x;
  rect.anchorMax.x = 1.f - minX;
  rect.pivot.x = 1.f - rect.pivot.x;
  rect.Layout();
  rect.SetAnchoredPosition({-at.x, at.y});
}

}  // namespace

void RtlMirror::Start() {
  if (!listener_) listener_ = engine().System<Localization>().AddLanguageListener([this] { Refresh(); });
  Refresh();
}

void RtlMirror::OnDestroy() {
  if (!listener_) return;
  if (auto* localization = engine().FindSystem<Localization>()) localization->RemoveLanguageListener(listener_);
  listener_ = 0;
}

void RtlMirror::Refresh() {
  if (engine().System<Localization>().IsRightToLeft() == mirrored_) return;
  // Toggling is enough, as the check above has shown that the two directions differ.
  mirrored_ = !mirrored_;
  MirrorTexts(gameObject());
  for (const auto& child : gameObject().children()) MirrorInside(*child);
}

void RtlMirror::MirrorTexts(SceneObject& object) {
  for (Text* text : object.GetComponents<Text>()) text->alignment = Mirrored(text->alignment);
}

void RtlMirror::MirrorInside(SceneObject& object) {
  if (object.GetComponent<RtlMirror>()) return;  // it keeps its own inside
  if (auto* rect = object.GetComponent<RectTransform>()) MirrorRect(*rect);
  MirrorTexts(object);
  for (const auto& child : object.children()) MirrorInside(*child);
}

}  // namespace platform
