/*
 * Computes an extra transform for an object from animator flags and game time, storing nothing
 * between calls. Pose sends an object with a live animator to BodyPose, and an arm or leg below
 * one to LimbPose; other objects get identity. Both walking poses take their angle from
 * StridePhase of the same model, which keeps limbs in step with the body.
 */
#include "platform/sdl/ModelPoser.h"

#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/SceneObject.h"

namespace platform::sdl {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

const Animator* LiveAnimator(const SceneObject& object) {
  const Animator* animator = object.GetComponent<Animator>();
  return animator && animator->enabled() && animator->runtimeAnimatorController() ? animator : nullptr;
}

Mat4 Rotation(Vec3 degrees) { return glm::mat4_cast(EulerToQuat(degrees)); }

// The test is case-sensitive, and a name that fails it counts as right: \"Leg_L\" is left,
// \"Leg_l\" is right.
bool IsLeft(const std::string& name) {
  return name.find("Left") != std::string::npos || (!name.empty() && name.back() == 'L');
}

}  // namespace

bool AnimatorFlag(const Animator& animator, const char* name) {
  const AnimatorController* controller = animator.runtimeAnimatorController();
  if (!controller) return false;
  const int index = controller->FindParameter(name);
  // The type is checked as well as the name, so a number or trigger called the same reads as false
  // and never reaches GetBool.
  if (index < 0 || controller->parameters[std::size_t(index)].type != AnimatorParameter::Type::Bool) return false;
  return animator.GetBool(name);
}

Mat4 ModelPoser::Pose(const SceneObject& object) const {
  if (const Animator* animator = LiveAnimator(object)) return BodyPose(object, *animator);
  const std::string& name = object.name();
  const bool arm = name.find("Arm") != std::string::npos;
  if (!arm && name.find("Leg") == std::string::npos) return Mat4(1.f);
  const SceneObject* up = object.parent();
  // Looks at the parent and grandparent only, and the nearest live animator wins; one that is
  // disabled or has no controller is passed over.
  for (int depth = 0; up && depth < 2; ++depth, up = up->parent())
    if (const Animator* animator = LiveAnimator(*up)) return LimbPose(object, *animator, arm);
  return Mat4(1.f);
}

// Half a turn per step: the bob (|sin|) rises once a step, a limb (sin) swings to and fro over two.
float ModelPoser::StridePhase(const SceneObject& model) const {
  // Each model walks in its own rhythm.
  return float(std::fmod(time_ * kStrideHz, 2.0)) * std::numbers::pi_v<float> + float(model.instanceId() % 7);
}

Mat4 ModelPoser::BodyPose(const SceneObject& object, const Animator& animator) const {
  if (animator.currentStateName() == "Money") {
    // The whole part counts finished loops, so only the fraction matters: 2.25 gives a quarter
    // turn, 90 degrees, with the hover at its peak of 0.04.
    const float turn = animator.normalizedTime() - std::floor(animator.normalizedTime());
    const float hover = 0.04f * (0.5f + 0.5f * std::sin(turn * kTau));
    return glm::translate(Mat4(1.f), {0.f, hover, 0.f}) * Rotation({0.f, turn * 360.f, 0.f});
  }
  Mat4 pose(1.f);
  if (AnimatorFlag(animator, "Move")) {
    const float phase = StridePhase(object);
    // The absolute value keeps the model from sinking below its rest height. At 0.25 s, with an
    // instance id divisible by 7, the phase is 0.55 × pi and the lift about 0.069.
    const float lift = kBobHeight * std::abs(std::sin(phase));
    pose = glm::translate(pose, {0.f, lift, 0.f}) * Rotation({3.f, 0.f, 3.5f * std::sin(phase)});
  }
  // The flags are not exclusive: the lean and the look are multiplied onto the walking pose, so a
  // model can do all three.
  if (AnimatorFlag(animator, "Serve")) pose = pose * Rotation({-5.f, 0.f, 0.f});
  if (AnimatorFlag(animator, "Browse")) {
    const float look = 14.f * std::sin(float(time_) * 1.6f + float(object.instanceId() % 5));
    pose = pose * Rotation({0.f, look, 0.f});
  }
  return pose;
}

Mat4 ModelPoser::LimbPose(const SceneObject& limb, const Animator& animator, bool arm) const {
  const bool serving = AnimatorFlag(animator, "Serve");
  // Serving overrides the swing for arms only; legs keep walking.
  if (arm && serving) return Rotation({kReachDegrees, 0.f, 0.f});
  if (!AnimatorFlag(animator, "Move")) return Mat4(1.f);
  const SceneObject& model = animator.gameObject();
  const float side = IsLeft(limb.name()) ? 1.f : -1.f;
  // Arms swing against the leg on their side. When the sine is 1, the left leg and right arm are
  // at +28 degrees, the right leg and left arm at -28.
  const float swing = kSwingDegrees * side * std::sin(StridePhase(model)) * (arm ? -1.f : 1.f);
  return Rotation({swing, 0.f, 0.f});
}

}  // namespace platform::sdl
