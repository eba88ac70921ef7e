/*
 * Drives a component's life: Awake runs once, then OnEnable and OnDisable in pairs, with routines
 * and delayed calls handed to the engine's scheduler. The flags awoken_, enableSent_ and
 * awakeFailed_ record how far it got, so repeated calls do no harm.
 */
#include "platform/Component.h"

#include <cassert>
#include <typeindex>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace platform {

int Component::IndexOfType(const std::type_info& type) {
  static std::unordered_map<std::type_index, int> indices;
  // A new type gets the current map size, so indices run 0, 1, 2 in order of first request.
  return indices.try_emplace(std::type_index(type), int(indices.size())).first->second;
}

Engine& Component::engine() const {
  assert(owner_ && owner_->scene() && "component is not in a scene");
  return owner_->scene()->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a live scene or an active object only the flag changes.
  if (!owner_ || !owner_->scene() || !owner_->scene()->live() || !owner_->activeInHierarchy()) return;
  if (enabled) {
    if (!awoken_)
      RunAwakeAndEnable();
    else
      RunEnable();
  } else {
    RunDisable();
  }
}

void Component::RunAwakeAndEnable() {
  if (!awoken_) {
    // Set before the call, so Awake is not run again if it re-enters here or throws.
    awoken_ = true;
    try {
      Awake();
    } catch (...) {
      // Its fields are half set: no later step may read them.
      awakeFailed_ = true;
      if (owner_ && owner_->scene()) engine().scheduler.StopAll(*this);
      throw;
    }
  }
  if (enabled_) RunEnable();
}

void Component::RunEnable() {
  // enableSent_ keeps OnEnable from running twice without an OnDisable between.
  if (awakeFailed_ || enableSent_ || !isActiveAndEnabled()) return;
  enableSent_ = true;
  OnEnable();
}

void Component::RunDisable() {
  if (!enableSent_) return;
  enableSent_ = false;
  // Routines stop before OnDisable runs, so none outlives the disabling.
  if (owner_ && owner_->scene()) engine().scheduler.StopAll(*this);
  OnDisable();
}

void Component::RunStart() {
  started_ = true;
  Start();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine& e = engine();
  return RoutineHandle{e.scheduler.Start(*this, std::move(routine), e.time)};
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (handle.ctx) engine().scheduler.Stop(handle.ctx);
}

void Component::StopAllRoutines() { engine().scheduler.StopAll(*this); }

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  Engine& e = engine();
  // The scheduler takes a due time, not a delay: at time 10 a delay of 2 gives 12.
  e.scheduler.Invoke(*this, name, e.time.time + delay, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { engine().scheduler.CancelInvoke(*this, name); }

bool Component::IsInvoking(const std::string& name) const { return engine().scheduler.IsInvoking(*this, name); }

}  // namespace platform
