#pragma once
// Runs the timed routines and delayed calls of all components, in the frame's routine step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class Component;
struct Time;

class Scheduler {
 public:
  /// Starts `routine` for `owner` (runs it to its first wait now).
  std::shared_ptr<RoutineContext> Start(Component& owner, Routine routine, const Time& time);
  void Stop(const std::shared_ptr<RoutineContext>& ctx);
  void StopAll(const Component& owner);

  void Invoke(Component& owner, const std::string& name, double due, std::function<void()> call);
  void CancelInvoke(const Component& owner, const std::string& name);
  bool IsInvoking(const Component& owner, const std::string& name) const;
  void CancelAllInvokes(const Component& owner);

  /// Resumes every routine whose wait is over and makes every due call (those added meanwhile wait a frame).
  void Step(const Time& time);

  size_t routineCount() const { return routines_.size(); }

 private:
  struct Entry {
    Ref<Component> owner;
    const Component* ownerId;
    Routine routine;
    std::shared_ptr<RoutineContext> ctx;
  };
  struct Call {
    Ref<Component> owner;
    const Component* ownerId;
    std::string name;
    double due;
    std::function<void()> call;
    bool cancelled = false;
  };
  void Arm(RoutineContext& ctx, const Time& time);
  bool IsDue(RoutineContext& ctx, const Time& time) const;
  void Resume(Entry& e, const Time& time);

  std::vector<Entry> routines_;
  std::vector<Call> calls_;
};

}  // namespace platform
