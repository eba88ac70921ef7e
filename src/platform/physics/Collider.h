#pragma once
// Colliders: the shapes the physics knows. A collider takes part in queries and trigger events while it is enabled
// and its object is active in a live scene; its physics layer is its object's layer. A solid collider blocks
// character bodies; a trigger (isTrigger) reports bodies that enter and leave it.
//
// Bodies: a collider is a moving body when `isBody` is set or its object carries a CharacterBody (the player) or a
// NavAgent (customers, waiters); this is decided when the collider is enabled (and again when a CharacterBody is
// added or removed). Trigger events flow between a body and a trigger on another object, see Physics.h.
//
// World form (see Shape): a box is taken by its axis-aligned bounds in the world, from the object's position,
// rotation and lossy scale (exact for turns about y in steps of 90 degrees); a sphere's radius grows with the
// largest scale axis; a capsule always stands upright along world y.
#include <limits>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Shape.h"

namespace platform {

class Physics;

class Collider : public Component {
 public:
  Vec3 center{0.f};       ///< the shape's centre in the object's local space
  bool isTrigger = false;
  bool isBody = false;

  ~Collider() override;
  Collider& operator=(const Collider&) = delete;

  /// The shape in world space from the object's current pose.
  virtual Shape WorldShape() const = 0;
  /// The shape's own measures besides `center` (size, radius...), so the physics can tell an unchanged shape;
  /// NaN (the default) means "always measure again".
  virtual Vec4 ShapeMeasures() const { return Vec4(std::numeric_limits<float>::quiet_NaN()); }
  /// The physics layer (the object's).
  int layer() const { return gameObject().layer(); }
  /// True when this collider counts as a moving body (see above), computed now.
  bool IsBody() const;
  /// True while registered with the physics (enabled, active, in a live scene).
  bool registered() const { return physics_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  /// Copies the content fields only: a copy registers on its own when enabled.
  Collider(const Collider& other);

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
  int slot_ = -1;
  unsigned serial_ = 0;  // order of first registration; never reused, kept across disable and enable
};

/// A box of `size` (local units) around `center`.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 size{1.f};
  Shape WorldShape() const override;
  Vec4 ShapeMeasures() const override { return Vec4(size, 0.f); }
};

/// A sphere of `radius` (local units) around `center`.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  Shape WorldShape() const override;
  Vec4 ShapeMeasures() const override { return Vec4(radius, 0.f, 0.f, 0.f); }
};

/// An upright capsule around `center`: `height` from end to end, the rounded ends included (local units).
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.f;
  Shape WorldShape() const override;
  Vec4 ShapeMeasures() const override { return Vec4(radius, height, 0.f, 0.f); }
};

}  // namespace platform
