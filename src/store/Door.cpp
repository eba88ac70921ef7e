/*
 * Searches the box for people each frame, then moves both wings one step along local x. The left
 * wing's position alone decides whether to move, and the right wing takes the opposite step, so
 * the two stay mirrored only if the content places them so.
 */
#include "store/Door.h"

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using platform::SceneObject;

namespace {

bool IsPerson(const SceneObject& o) {
  return o.CompareTag("Customer") || o.CompareTag("Player") || o.CompareTag("Waiter");
}

void Slide(SceneObject& wing, float dx) {
  platform::Vec3 p = wing.transform().localPosition();
  p.x += dx;
  wing.transform().SetLocalPosition(p);
}

}  // namespace

void Door::Start() {
  left.Reset(gameObject().Find("Left"));
  right.Reset(gameObject().Find("Right"));
  if (!left || !right) throw platform::ContentError("door " + gameObject().Path() + " needs \"Left\" and \"Right\"");
}

void Door::Update() {
  Check();
  Move();
}

void Door::Check() {
  auto& physics = engine().System<platform::Physics>();
  isOpen = false;
  for (platform::Collider* c : physics.OverlapBox(transform().position(), checkRadius))
    if (IsPerson(c->gameObject())) {
      isOpen = true;
      return;
    }
}

void Door::Move() {
  if (!left || !right) return;
  const float x = left->transform().localPosition().x;
  // Tested before the step, so a wing may pass its limit by less than one step. The full way from
  // -2.05 to -6.15 is 4.1 units, about 205 frames.
  if (isOpen && x > OpenX) {
    Slide(*left, -StepPerFrame);
    Slide(*right, StepPerFrame);
  } else if (!isOpen && x < ClosedX) {
    Slide(*left, StepPerFrame);
    Slide(*right, -StepPerFrame);
  }
}
