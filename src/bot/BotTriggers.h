#pragma once
// Where the bot's shop keeper must stand to set off a trigger volume (a building, a product counter, a pad).
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shape.h"

/// The first trigger collider on `object`, or nullptr.
inline const platform::Collider* FirstTrigger(const platform::SceneObject& object) {
  for (const platform::Collider* c : object.GetComponents<platform::Collider>())
    if (c->isTrigger) return c;
  return nullptr;
}

/// The middle of the trigger's box at the height `floorY`.
inline platform::Vec3 TriggerCentre(const platform::Collider& trigger, float floorY) {
  const platform::Shape shape = trigger.WorldShape();
  const platform::Vec3 c = (shape.min + shape.max) * 0.5f;
  return {c.x, floorY, c.z};
}

/// The shop keeper standing at `feet` has its centre (0.9 m up) inside the trigger.
inline bool StandsIn(platform::Vec3 feet, const platform::Collider& trigger) {
  const platform::Vec3 centre = feet + platform::Vec3(0.f, 0.9f, 0.f);
  return platform::Overlaps(platform::Shape::Sphere(centre, 0.05f), trigger.WorldShape());
}
