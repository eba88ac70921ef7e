/*
 * Builds ready-made tweens for a Transform and puts them into the live engine's TweenSystem. The
 * move and scale functions wrap the transform's getter and setter in lambdas and pass them to To,
 * while rotations, paths and sequences are created on the system directly. The transform tweens
 * then go through Targeting, which ties them to the scene object. That tie matters because they
 * hold the transform by plain pointer or reference, and the tween has to die with the object.
 */
#include "platform/tween/Tweens.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform::Tweens {

namespace {

// Takes and returns the concrete type, since SetTarget gives back a plain Tween& and callers need
// ValueTween, RotationTween or PathTween.
template <class T>
T& Targeting(T& tween, Transform& transform) {
  tween.SetTarget(transform.gameObject());
  return tween;
}

// `axis` indexes the vector unchecked: 0 is x, 1 is y, 2 is z.
ValueTween<float>& LocalMoveAxis(Transform& transform, int axis, float endValue, float duration) {
  Transform* t = &transform;
  return Targeting(To<float>([t, axis] { return t->localPosition()[axis]; },
                             [t, axis](float v) {
                               // The position is read afresh on each step and one coordinate
                               // replaced, so an x tween and a y tween can run together without
                               // undoing each other.
                               Vec3 p = t->localPosition();
                               p[axis] = v;
                               t->SetLocalPosition(p);
                             },
                             endValue, duration),
                   transform);
}

}  // namespace

TweenSystem& System() { return Engine::Get().System<TweenSystem>(); }

ValueTween<Vec3>& Move(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Targeting(To<Vec3>([t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, endValue, duration),
                   transform);
}

ValueTween<Vec3>& LocalMove(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Targeting(
      To<Vec3>([t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, endValue, duration),
      transform);
}

ValueTween<float>& LocalMoveX(Transform& transform, float endValue, float duration) {
  return LocalMoveAxis(transform, 0, endValue, duration);
}

ValueTween<float>& LocalMoveY(Transform& transform, float endValue, float duration) {
  return LocalMoveAxis(transform, 1, endValue, duration);
}

ValueTween<float>& LocalMoveZ(Transform& transform, float endValue, float duration) {
  return LocalMoveAxis(transform, 2, endValue, duration);
}

// The angles become a quaternion before the tween exists, so whole turns are lost: (0, 360, 0) is
// the same rotation as (0, 0, 0).
RotationTween& Rotate(Transform& transform, Vec3 endEulerDegrees, float duration) {
  return Rotate(transform, EulerToQuat(endEulerDegrees), duration);
}

RotationTween& Rotate(Transform& transform, Quat endValue, float duration) {
  Transform* t = &transform;
  return Targeting(System().Create<RotationTween>([t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); },
                                                  endValue, duration),
                   transform);
}

RotationTween& LocalRotate(Transform& transform, Vec3 endEulerDegrees, float duration) {
  return LocalRotate(transform, EulerToQuat(endEulerDegrees), duration);
}

RotationTween& LocalRotate(Transform& transform, Quat endValue, float duration) {
  Transform* t = &transform;
  return Targeting(System().Create<RotationTween>([t] { return t->localRotation(); },
                                                  [t](Quat q) { t->SetLocalRotation(q); }, endValue, duration),
                   transform);
}

ValueTween<Vec3>& Scale(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Targeting(
      To<Vec3>([t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, endValue, duration), transform);
}

ValueTween<Vec3>& Scale(Transform& transform, float endValue, float duration) {
  return Scale(transform, Vec3{endValue}, duration);
}

PathTween& Path(Transform& transform, std::vector<Vec3> waypoints, float duration) {
  return Targeting(System().Create<PathTween>(transform, std::move(waypoints), duration, PathSpace::World), transform);
}

PathTween& LocalPath(Transform& transform, std::vector<Vec3> waypoints, float duration) {
  return Targeting(System().Create<PathTween>(transform, std::move(waypoints), duration, PathSpace::Local), transform);
}

// The system owns the sequence and is also passed to its constructor. No target is set here, so
// KillTweensOf finds the sequence only after a SetTarget call.
Sequence& CreateSequence() {
  TweenSystem& system = System();
  return system.Create<Sequence>(system);
}

int KillTweensOf(const Referable& target, bool complete) { return System().KillTweensOf(target, complete); }

// Transform tweens are registered under the scene object, so the search must use that too; it also
// catches other tweens targeting the same object.
int KillTweensOf(const Transform& transform, bool complete) {
  return KillTweensOf(transform.gameObject(), complete);
}

}  // namespace platform::Tweens
