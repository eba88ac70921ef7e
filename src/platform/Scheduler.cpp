/*
 * Resumes waiting routines and makes delayed calls when they fall due. Starting a routine runs it
 * to its first wait, and only an unfinished one is stored, with its wait armed against the current
 * time. Step then tests the stored entries once a frame. Stopping and cancelling just set flags,
 * and Step erases flagged entries after each loop, so indexes stay valid while routines and calls
 * run.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

// Turns a relative wait into an absolute one, once: a wait that already has a deadline or frame is
// left alone. Waiting 2 game seconds at game time 10 gives deadline 12.
void Scheduler::Arm(RoutineContext& ctx, const Time& time) {
  RoutineWait& w = ctx.wait;
  if (w.deadline >= 0 || w.frame >= 0) return;
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: w.deadline = time.time + w.seconds; break;
    case RoutineWait::Kind::RealSeconds: w.deadline = time.unscaledTime + w.seconds; break;
    case RoutineWait::Kind::NextFrame: w.frame = time.frameCount; break;
    default: break;
  }
}

// The 1e-9 slack absorbs rounding in the summed clock. NextFrame needs a strictly larger frame
// count, so a wait armed in frame 7 is due from frame 8. Until without a predicate is due at once.
bool Scheduler::IsDue(RoutineContext& ctx, const Time& time) const {
  const RoutineWait& w = ctx.wait;
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: return time.time >= w.deadline - 1e-9;
    case RoutineWait::Kind::RealSeconds: return time.unscaledTime >= w.deadline - 1e-9;
    case RoutineWait::Kind::NextFrame: return time.frameCount > w.frame;
    case RoutineWait::Kind::Until: return !w.until || w.until();
    case RoutineWait::Kind::None: return true;
  }
  return true;
}

static void ReportError(RoutineContext& ctx) {
  if (!ctx.error) return;
  try {
    std::rethrow_exception(ctx.error);
  } catch (const std::exception& e) {
    Log::Line(e.what());
  } catch (...) {
    Log::Line("ROUTINE: unknown exception");
  }
  // Cleared so that the same exception is not logged again after a later resume.
  ctx.error = nullptr;
}

std::shared_ptr<RoutineContext> Scheduler::Start(Component& owner, Routine routine, const Time& time) {
  auto ctx = routine.Begin();
  ReportError(*ctx);
  if (ctx->finished) return ctx;
  Arm(*ctx, time);
  // The Ref tells whether the owner still exists; the raw pointer is only compared, to find an
  // owner's entries.
  routines_.push_back(Entry{Ref<Component>(&owner), &owner, std::move(routine), ctx});
  return ctx;
}

void Scheduler::Stop(const std::shared_ptr<RoutineContext>& ctx) {
  if (ctx) ctx->finished = true;  // the entry is dropped (and its frame freed) in the next step
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e.ownerId == &owner) e.ctx->finished = true;
}

void Scheduler::Invoke(Component& owner, const std::string& name, double due, std::function<void()> call) {
  calls_.push_back(Call{Ref<Component>(&owner), &owner, name, due, std::move(call)});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.ownerId == &owner && c.name == name) c.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
  for (auto& c : calls_)
    if (c.ownerId == &owner) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.ownerId == &owner && c.name == name; });
}

void Scheduler::Resume(Entry& e, const Time& time) {
  RoutineContext& ctx = *e.ctx;
  // Drops the finished wait, because Arm skips one that still carries a deadline or frame.
  ctx.wait = RoutineWait{};
  ctx.current.resume();
  ReportError(ctx);
  if (!ctx.finished) Arm(ctx, time);
}

void Scheduler::Step(const Time& time) {
  // Index loop: a resumed routine may start others, which are appended and first resumed next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = routines_[i];
    if (e.ctx->finished) continue;
    if (!e.owner) {
      e.ctx->finished = true;
      continue;
    }
    if (IsDue(*e.ctx, time)) {
      Routine keepAlive = std::move(e.routine);  // the vector may grow while the routine runs
      Entry* entry = &routines_[i];
      Entry local{entry->owner, entry->ownerId, std::move(keepAlive), entry->ctx};
      Resume(local, time);
      // Looked up by index again, since a routine started meanwhile may have reallocated the
      // vector and left `e` dangling.
      routines_[i].routine = std::move(local.routine);
    }
  }
  std::erase_if(routines_, [](const Entry& e) { return e.ctx->finished; });

  const size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    if (calls_[i].cancelled || time.time < calls_[i].due - 1e-9) continue;
    // Set before the call, so IsInvoking no longer counts it and a call that schedules itself
    // again adds a separate entry.
    calls_[i].cancelled = true;
    if (!calls_[i].owner) continue;
    // Moved out because the call may append to calls_ and relocate its entries.
    auto call = std::move(calls_[i].call);
    try {
      call();
    } catch (const std::exception& ex) {
      Log::Line(ex.what());
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace platform
