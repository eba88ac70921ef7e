/*
 * Moves a UI rectangle around its starting place at a steady speed, one turn per turnSeconds.
 */
#include "ui/GuideHand.h"

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Require.h"
#include "platform/ui/RectTransform.h"

void GuideHand::Awake() {
  rect_ = &platform::RequireComponent<platform::RectTransform>(gameObject());
  centre_ = rect_->anchoredPosition();
}

void GuideHand::Update() {
  // Zero would divide by zero below, so the hand stands still instead.
  if (turnSeconds <= 0.f) return;
  constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
  angle_ = std::fmod(angle_ + engine().time.deltaTime / turnSeconds * kTurn, kTurn);
  rect_->SetAnchoredPosition(centre_ + platform::Vec2(std::cos(angle_), std::sin(angle_)) * radius);
}
