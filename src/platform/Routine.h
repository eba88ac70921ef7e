#pragma once
// Timed routines on C++20 coroutines. A routine runs until its first wait when it is started, then resumes in the
// frame's routine step once its wait is over:
//   Routine Blink() { co_await WaitForSeconds(0.5f); ... co_await NextFrame(); ... co_await OtherRoutine(); }
// Routines are owned by a component (Component::StartRoutine) and end with it or when stopped by handle.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, GameSeconds, RealSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0.0;   // requested duration (game or real seconds)
  double deadline = -1;   // filled in by the scheduler when it first sees the wait
  long long frame = -1;   // frame in which a NextFrame wait began
  std::function<bool()> until;
};

/// Shared by a routine and the routines it awaits: where to resume and what it waits for.
struct RoutineContext {
  std::coroutine_handle<> current;
  RoutineWait wait;
  bool finished = false;
  std::exception_ptr error;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineContext> ctx;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.ctx->current = p.continuation;
          return p.continuation;
        }
        p.ctx->finished = true;
        p.ctx->error = p.error;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }

  /// Begins running as a top-level routine: runs until the first wait. Returns its shared context.
  std::shared_ptr<RoutineContext> Begin();

  // Awaiting a routine runs it inside the caller and continues the caller when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
  void await_resume();

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
  template <class P>
  friend struct WaitAwaiter;
};

namespace detail {
// Finds the shared context of the awaiting coroutine.
template <class P>
RoutineContext& ContextOf(std::coroutine_handle<P> h) {
  return *h.promise().ctx;
}
}  // namespace detail

/// Base of the wait awaitables: records the wait in the routine's context and suspends.
struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineContext& c = detail::ContextOf(h);
    c.current = h;
    c.wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (frozen while the time scale is 0).
inline WaitAwaitable WaitForSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::GameSeconds, seconds, -1, -1, {}}};
}
/// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaitable WaitForSecondsRealtime(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, -1, -1, {}}};
}
/// Resumes in the next frame's routine step.
inline WaitAwaitable NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, -1, -1, {}}}; }
/// Resumes in the first routine step in which `condition` is true.
inline WaitAwaitable WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, -1, -1, std::move(condition)}};
}

}  // namespace platform
