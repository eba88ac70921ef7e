#pragma once
// The front door of the tween engine: functions that create tweens in the live engine's TweenSystem.
//
//   TweenHandle pulse = Tweens::Scale(transform(), 1.2f, 1.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Move(coin.transform(), badge, 0.65f).OnComplete([&] { ... });
//
// Every function returns the new tween, playing, starting from the target's value at its first step. Transform
// tweens have the transform's scene object as their target; generic To tweens get one through SetTarget.
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace platform {
class Transform;
}

namespace platform::Tweens {

/// The tween system of the live engine.
TweenSystem& System();

/// A tween of any value from what `getter` returns (read when the tween starts) to `endValue`, written through
/// `setter`; `duration` in seconds. T is taken from `endValue` (float, Vec2, Vec3, Vec4/Color...).
template <class T>
ValueTween<T>& To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T endValue, float duration) {
  return System().Create<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
}

/// World position.
ValueTween<Vec3>& Move(Transform& transform, Vec3 endValue, float duration);
/// Local position; the axis versions tween one coordinate and leave the others free.
ValueTween<Vec3>& LocalMove(Transform& transform, Vec3 endValue, float duration);
ValueTween<float>& LocalMoveX(Transform& transform, float endValue, float duration);
ValueTween<float>& LocalMoveY(Transform& transform, float endValue, float duration);
ValueTween<float>& LocalMoveZ(Transform& transform, float endValue, float duration);
/// World rotation, to Euler angles in degrees or to a quaternion, the short way round.
RotationTween& Rotate(Transform& transform, Vec3 endEulerDegrees, float duration);
RotationTween& Rotate(Transform& transform, Quat endValue, float duration);
/// Local rotation.
RotationTween& LocalRotate(Transform& transform, Vec3 endEulerDegrees, float duration);
RotationTween& LocalRotate(Transform& transform, Quat endValue, float duration);
/// Local scale; a float scales all three axes alike.
ValueTween<Vec3>& Scale(Transform& transform, Vec3 endValue, float duration);
ValueTween<Vec3>& Scale(Transform& transform, float endValue, float duration);
/// From the current position through `waypoints` in straight lines (see PathTween), in world or local space.
PathTween& Path(Transform& transform, std::vector<Vec3> waypoints, float duration);
PathTween& LocalPath(Transform& transform, std::vector<Vec3> waypoints, float duration);

/// An empty sequence, playing (it completes at once if nothing is added before the next step).
Sequence& CreateSequence();

/// Kills the tweens whose target is `target` (see TweenSystem::KillTweensOf); returns how many.
int KillTweensOf(const Referable& target, bool complete = false);
int KillTweensOf(const Transform& transform, bool complete = false);

}  // namespace platform::Tweens
