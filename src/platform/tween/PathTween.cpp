/*
 * Moves a transform along straight legs between waypoints, spending time in proportion to
 * distance. Startup fixes the polyline from the position held at that moment, Render turns each
 * eased fraction into a point through PointAt, and space_ decides whether world or local
 * coordinates are read and written.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>
#include <utility>

#include "platform/SceneObject.h"

namespace platform {

PathTween::PathTween(Transform& transform, std::vector<Vec3> waypoints, float duration, PathSpace space)
    : Tween(duration, Ease::OutQuad), transform_(&transform), waypoints_(std::move(waypoints)), space_(space) {}

void PathTween::Startup() {
  const Vec3 start = Position();
  points_.clear();
  points_.reserve(waypoints_.size() + 1);
  points_.push_back(start);
  // Relative waypoints are all offsets from the start, not from one another.
  for (Vec3 w : waypoints_) points_.push_back(relative() ? start + w : w);
  reached_.assign(1, 0.f);
  for (size_t i = 1; i < points_.size(); ++i)
    reached_.push_back(reached_.back() + glm::length(points_[i] - points_[i - 1]));
}

Vec3 PathTween::PointAt(float fraction) const {
  if (points_.empty()) return Vec3{0.f};
  if (fraction >= 1.f || reached_.back() <= 0.f) return points_.back();
  if (fraction <= 0.f) return points_.front();
  const float along = fraction * reached_.back();
  // The first point strictly farther than `along` ends the current leg, so repeated waypoints,
  // whose legs have no length, are stepped over. With reached_ at 0, 3, 4 and a fraction of 0.5,
  // along is 2, i is 1 and t is 2/3.
  const auto next = std::upper_bound(reached_.begin(), reached_.end(), along);
  const size_t i = static_cast<size_t>(next - reached_.begin());
  if (i >= points_.size()) return points_.back();
  const float leg = reached_[i] - reached_[i - 1];
  const float t = leg > 0.f ? (along - reached_[i - 1]) / leg : 1.f;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

void PathTween::Render(float /*from*/, float to, bool /*silent*/) {
  if (waypoints_.empty()) return;
  SetPosition(PointAt(to));
}

Vec3 PathTween::Position() const {
  return space_ == PathSpace::World ? transform_->position() : transform_->localPosition();
}

void PathTween::SetPosition(Vec3 p) {
  if (space_ == PathSpace::World)
    transform_->SetPosition(p);
  else
    transform_->SetLocalPosition(p);
}

}  // namespace platform
