#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {

float LargestAxis(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger(other.isTrigger), isBody(other.isBody) {}

Collider::~Collider() {
  if (physics_) physics_->Unregister(*this, false);
}

bool Collider::IsBody() const {
  return isBody || gameObject().GetComponent<CharacterBody>() || gameObject().GetComponent<NavAgent>();
}

void Collider::OnEnable() { engine().System<Physics>().Register(*this); }

void Collider::OnDisable() {
  // An object being destroyed has nothing left to hand to its partners, so its contacts end without exits.
  if (physics_) physics_->Unregister(*this, !gameObject().IsExpired());
}

Shape BoxCollider::WorldShape() const {
  const Transform& t = transform();
  const glm::mat3 turn = glm::mat3_cast(t.rotation());
  const Vec3 h = glm::abs(size * t.lossyScale()) * 0.5f;
  // The world half extents of a turned box: each local axis adds its projection on every world axis.
  const Vec3 half = glm::abs(turn[0]) * h.x + glm::abs(turn[1]) * h.y + glm::abs(turn[2]) * h.z;
  return Shape::Box(t.TransformPoint(center), half);
}

Shape SphereCollider::WorldShape() const {
  return Shape::Sphere(transform().TransformPoint(center), radius * LargestAxis(transform().lossyScale()));
}

Shape CapsuleCollider::WorldShape() const {
  const Vec3 scale = transform().lossyScale();
  const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float h = height * std::fabs(scale.y);
  return Shape::Capsule(transform().TransformPoint(center), r, h * 0.5f - r);
}

}  // namespace platform
