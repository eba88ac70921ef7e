/*
 * Finds buttons and taps them by screen position. CanTapButton casts at the button's centre to see
 * what a finger would hit there, and TapButton repeats that check before it queues anything, so a
 * covered button gets no tap even if the caller did not ask first.
 */
#include "bot/TapButton.h"

#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using platform::Vec2;

namespace {

/// The button's centre in screen pixels (origin bottom-left), or nothing without a rectangle.
std::optional<Vec2> ScreenCentre(const platform::Button& button) {
  const auto* rect = button.gameObject().GetComponent<platform::RectTransform>();
  if (!rect) return std::nullopt;
  // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre: (100, 50) and (300,
  // 110) give (200, 80).
  const auto corners = rect->GetWorldCorners();
  // On a screen-space canvas world x and y are screen pixels.
  return Vec2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// An object counts as inside itself, which lets a button's own graphic pass.
bool IsInside(const platform::SceneObject& object, const platform::SceneObject& ancestor) {
  for (const platform::SceneObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

bool CanTapButton(platform::Engine& engine, const platform::Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable()) return false;
  const std::optional<Vec2> centre = ScreenCentre(button);
  if (!centre) return false;
  const platform::Graphic* hit = engine.System<platform::UiSystem>().Raycast(*centre);
  return hit && IsInside(hit->gameObject(), button.gameObject());
}

bool TapButton(platform::Engine& engine, const platform::Button& button) {
  if (!CanTapButton(engine, button)) return false;
  // The centre exists here, because CanTapButton is true only after finding one.
  const Vec2 centre = *ScreenCentre(button);
  engine.input.QueuePointer({platform::PointerEvent::Kind::Down, centre, TapPointerId});
  engine.input.QueuePointer({platform::PointerEvent::Kind::Up, centre, TapPointerId});
  return true;
}

platform::Button* ButtonAt(const platform::SceneObject& under, const char* path) {
  platform::SceneObject* object = under.Find(path);
  return object ? object->GetComponent<platform::Button>() : nullptr;
}

bool DialogFullyOpen(const platform::SceneObject& dialog) {
  // The tolerance absorbs rounding at the end of the scaling: 0.9995 counts as open, 0.99 does
  // not.
  const platform::SceneObject* content = dialog.Find("Content");
  return dialog.activeInHierarchy() && content && std::abs(content->transform().localScale().x - 1.f) < 1e-3f;
}
