#pragma once
// What a visible object looks like: one lit, flat-shaded primitive in the object's local space. The window draws
// it; headless runs ignore it.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  enum class Shape { Box, Cylinder, Sphere, Capsule, Plane };

  /// "box", "cylinder", "sphere", "capsule" or "plane" in content.
  Shape shape = Shape::Box;
  /// Full extents in local units (a cylinder's and capsule's diameter is x, height y; a plane lies in x-z).
  Vec3 size{1.f, 1.f, 1.f};
  /// Centre of the primitive relative to the object's origin.
  Vec3 center{0.f, 0.f, 0.f};
  Color color{0.8f, 0.8f, 0.8f, 1.f};
  /// Casts the soft ground shadow.
  bool castShadow = true;
};

/// Registers MeshRenderer with the content loader.
void RegisterMeshRendererType();

}  // namespace platform
