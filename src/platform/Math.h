#pragma once
// Vector and rotation types of the engine layer. World space is y-up with +z forward (left-handed, as the
// scene content is authored); rotations are unit quaternions, Euler angles are degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA, each channel in 0..1.
using Color = glm::vec4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 QuatToEuler(const Quat& q);
/// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
/// A zero `forward` gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// The ground-plane part (x, z) of a world point.
inline Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
/// Distance along the ground, height left out.
inline float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Flat(a) - Flat(b)); }

inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace platform
