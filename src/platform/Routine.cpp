/*
 * Runs a routine and those it awaits as one chain over a shared context, whose current handle
 * names the frame to resume.
 */
#include "platform/Routine.h"

namespace platform {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::shared_ptr<RoutineContext> Routine::Begin() {
  auto ctx = std::make_shared<RoutineContext>();
  if (!h_) {
    ctx->finished = true;
    return ctx;
  }
  // Must precede resume: the body's first wait writes into this context.
  h_.promise().ctx = ctx;
  ctx->current = h_;
  h_.resume();
  return ctx;
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) {
  // Valid only when the awaiting coroutine is itself a Routine.
  auto parentTyped = std::coroutine_handle<promise_type>::from_address(parent.address());
  h_.promise().ctx = parentTyped.promise().ctx;
  h_.promise().continuation = parent;
  h_.promise().ctx->current = h_;
  return h_;
}

void Routine::await_resume() {
  // Rethrows the awaited routine's exception inside its caller.
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

}  // namespace platform
