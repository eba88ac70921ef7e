/*
 * Binds the physics components to the global registry by type name, giving each a list of field
 * names tied to member pointers. The three colliders go through one template that adds their
 * common fields, and each then appends its own measures; the character body shares none of these
 * and registers directly.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"

namespace platform {

namespace {

// The fields every collider shares, then the shape's own.
template <class T>
ComponentRegistry::Builder<T> RegisterCollider(const std::string& name) {
  auto builder = ComponentRegistry::Global().Register<T>(name);
  // The chain's result is dropped, so the shared fields last only because Field records into this
  // builder or the registry, not a copy.
  builder.Field("center", &T::center).Field("isTrigger", &T::isTrigger).Field("isBody", &T::isBody);
  return builder;
}

}  // namespace

void RegisterPhysicsTypes() {
  RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
  RegisterCollider<CapsuleCollider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height);
  ComponentRegistry::Global()
      .Register<CharacterBody>("CharacterBody")
      .Field("radius", &CharacterBody::radius)
      .Field("height", &CharacterBody::height)
      .Field("stepOffset", &CharacterBody::stepOffset)
      .Field("collideWith", &CharacterBody::collideWith);
}

}  // namespace platform
