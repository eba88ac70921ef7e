#pragma once
// Poses the primitive models from their animators, since there are no skeletons: the renderer asks it for an extra
// local transform of each object.
//
// On the object that carries an enabled Animator:
//   - bool "Move" set: a walking bob (up and down once a step, a slight sway);
//   - bool "Serve" set: the carrying pose, leaning back a little;
//   - bool "Browse" set: looking around, a slow turn to and fro;
//   - state "Money": the money pile's idle spin, one turn per loop of its clip, with a gentle hover.
// On children of that object (or of its children) whose name contains "Arm" or "Leg":
//   - arms reach forward while "Serve" is set (holding the plate), else swing while walking;
//   - legs swing while walking; left ones ("Left", or a name ending in "L") opposite to right ones.
// Parameters a controller lacks count as unset. Everything runs on game time, so a paused game stands still.
#include "platform/Math.h"

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace platform::sdl {

class ModelPoser {
 public:
  /// `time`: seconds of game time.
  explicit ModelPoser(double time) : time_(time) {}

  /// The extra local transform of `object` (applied after its own), identity when nothing animates it.
  Mat4 Pose(const SceneObject& object) const;

  static constexpr float kStrideHz = 2.2f;     ///< steps per second while walking
  static constexpr float kBobHeight = 0.07f;   ///< local units
  static constexpr float kReachDegrees = -75.f;
  static constexpr float kSwingDegrees = 28.f;

 private:
  Mat4 BodyPose(const SceneObject& object, const Animator& animator) const;
  Mat4 LimbPose(const SceneObject& limb, const Animator& animator, bool arm) const;
  float StridePhase(const SceneObject& model) const;

  double time_;
};

/// The bool parameter of an animator, false when its controller has no bool of that name (without logging).
bool AnimatorFlag(const Animator& animator, const char* name);

}  // namespace platform::sdl
