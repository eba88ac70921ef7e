#pragma once
// A walking character that solid obstacles stop: the player, whose own movement makes no obstacle test. In the
// frame's move step (after navigation) the physics pushes the body's footprint, a circle of `radius` on the x-z
// plane, out of every solid collider it overlaps, along the contact normal; movement into a wall stops and movement
// along it goes on. The push is swept from where the body stood after the previous move step, so a fast move cannot
// tunnel through a thin wall; a jump of more than kTeleportDistance in one frame is taken as a placement and is
// not swept.
//
// What blocks: enabled solid (non-trigger) colliders on the layers named in `collideWith`, except the body's own
// and its descendants'. Obstacles count by their footprint on the x-z plane (a box's world bounds, a sphere's or
// capsule's circle) where their height range meets the body's [y + stepOffset, y + height]; floors therefore never
// block. The body's y is left as it is.
//
// The body's object also counts as a moving body for trigger events (see Collider.h).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Shape.h"

namespace platform {

class Physics;

class CharacterBody : public ComponentOf<CharacterBody> {
 public:
  static constexpr float kTeleportDistance = 5.f;  ///< world units per frame

  float radius = 0.5f;       ///< footprint radius, world units (not scaled)
  float height = 2.f;        ///< body height above the object's origin, world units
  float stepOffset = 0.3f;   ///< obstacles whose top is below origin + stepOffset do not block
  std::vector<std::string> collideWith{"Default", "Ob"};  ///< layer names; unknown names are logged and skipped

  CharacterBody() = default;
  /// Copies the content fields only.
  CharacterBody(const CharacterBody& other);
  CharacterBody& operator=(const CharacterBody&) = delete;
  ~CharacterBody() override;

  /// The layers that block the body, resolved from `collideWith` when it wakes.
  unsigned collisionMask() const { return mask_; }
  /// The next move step starts from where the object is now, without a sweep (after a deliberate placement).
  void Teleported() { hasLast_ = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  /// Moves the object out of `solids` (footprints near its path this frame), sweeping from the last position.
  void Resolve(const std::vector<Shape>& solids);
  Vec2 PushOut(Vec2 p, float yLow, float yHigh, const std::vector<Shape>& solids) const;
  /// The area the body may touch this step: from its last position to where it is now.
  void SweepBounds(Vec3& min, Vec3& max) const;

  Physics* physics_ = nullptr;
  unsigned mask_ = 0;
  Vec3 last_{0.f};
  bool hasLast_ = false;
};

}  // namespace platform
