#pragma once
// A tween of a transform's position along a polyline of waypoints.
#include <vector>

#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace platform {

class Transform;

enum class PathSpace {
  World,  ///< waypoints and position in world coordinates
  Local,  ///< waypoints and position relative to the parent (local position)
};

/// Moves a transform from where it is when the tween starts through each waypoint in turn, in straight lines
/// (the linear path type). Timing is proportional to distance: the object moves at constant speed along the whole
/// path (before easing), so a short leg takes less time than a long one. It ends exactly on the last waypoint.
/// Eases that overshoot are clamped to the path's ends. With no waypoints the tween changes nothing.
/// The transform's owner must be the tween's target (the convenience functions of Tweens set it).
class PathTween final : public Tween {
 public:
  PathTween(Transform& transform, std::vector<Vec3> waypoints, float duration, PathSpace space);

  const std::vector<Vec3>& waypoints() const { return waypoints_; }
  /// Point at eased fraction `fraction` of the path (valid once the tween has started).
  Vec3 PointAt(float fraction) const;

 protected:
  void Startup() override;
  void Render(float from, float to, bool silent) override;

 private:
  Vec3 Position() const;
  void SetPosition(Vec3 p);

  Transform* transform_;
  std::vector<Vec3> waypoints_;
  PathSpace space_;
  std::vector<Vec3> points_;    // the start, then the waypoints
  std::vector<float> reached_;  // distance along the path at each point
};

}  // namespace platform
