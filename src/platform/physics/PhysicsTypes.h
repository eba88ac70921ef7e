#pragma once
namespace platform {
/// Registers BoxCollider, SphereCollider, CapsuleCollider and CharacterBody with the content loader.
void RegisterPhysicsTypes();
}  // namespace platform
