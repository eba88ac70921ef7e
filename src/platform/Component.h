#pragma once
// Base of every behaviour attached to a scene object. The steps below are listed in the order they run:
//  - Awake: once, when the object is first active in a live scene (for objects active at load, every Awake of
//    the scene runs before any Start; an object inactive at load runs Awake when first activated);
//  - OnEnable: after Awake, and each time the component becomes active and enabled again;
//  - Start: once, before the first Update of the component; pending Starts run at the top of the frame, the
//    children's before their parent's (a shop starts after the counters it holds);
//  - Update / LateUpdate: every frame while active and enabled (even when the time scale is 0);
//  - OnDisable: when it stops being active and enabled;
//  - OnDestroy: when the object is destroyed (at the end of the frame), if Awake ran.
// A component whose Awake throws gets none of the steps after it but OnDestroy (which may undo what Awake did).
// OnTriggerEnter/OnTriggerExit arrive in the frame's trigger step.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {

class Collider;
class Engine;

/// Handle of a running routine; stopping a finished routine is harmless.
struct RoutineHandle {
  std::shared_ptr<RoutineContext> ctx;
  bool running() const { return ctx && !ctx->finished; }
};

class Component : public Referable {
 public:
  virtual ~Component() = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  /// The engine of the scene this component lives in (asserts that there is one).
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that keeps these is left out of the frame's update passes after its first call.
  virtual void Update() { ownsUpdate_ = false; }
  virtual void LateUpdate() { ownsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  /// Copy for template instantiation (state included); references are redirected by SceneObject::Clone.
  virtual std::unique_ptr<Component> Clone() const = 0;

  // --- Routines and delayed calls -----------------------------------------------------------------------
  /// Runs `routine` now until its first wait; it then resumes in the routine step. Stops when this object
  /// becomes inactive or is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  /// Calls `call` after `delay` seconds of game time, under `name` (survives deactivation, not destruction).
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  /// A small number for the component's class, the same for every component of that class in this run.
  int typeIndex() const {
    if (typeIndex_ < 0) typeIndex_ = IndexOfType(typeid(*this));
    return typeIndex_;
  }

  // Lifecycle bookkeeping, kept by the scene.
  bool awoken() const { return awoken_; }
  /// Its Awake threw: it takes part in nothing more.
  bool awakeFailed() const { return awakeFailed_; }
  bool started() const { return started_; }

 protected:
  Component() = default;
  Component(const Component& other) : Referable(other), enabled_(other.enabled_) {}

 private:
  friend class SceneObject;
  friend class Scene;
  static int IndexOfType(const std::type_info& type);
  void RunAwakeAndEnable();
  void RunEnable();
  void RunDisable();
  void RunStart();

  SceneObject* owner_ = nullptr;
  mutable int typeIndex_ = -1;
  bool enabled_ = true;
  bool awoken_ = false;
  bool awakeFailed_ = false;
  bool started_ = false;
  bool enableSent_ = false;  // OnEnable was called and OnDisable not yet
  bool ownsUpdate_ = true;      // false once the empty Update above ran
  bool ownsLateUpdate_ = true;  // the same for LateUpdate
};

/// CRTP helper giving a component its copy for templates.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace platform
