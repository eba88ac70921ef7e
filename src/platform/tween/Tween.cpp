/*
 * Carries a tween through time, from a frame's delta to the rendered change and its callbacks.
 * Step uses up the delay and passes the rest to Advance; Goto then updates the position, renders
 * the move and reports whether it arrived at an end, and Settle stops or kills the tween on that
 * report. A parent sequence comes in through Drive instead, which skips Settle. SettingsChanged
 * must follow any change of duration, ease or loops, because the loop length, run length and
 * current shape are cached.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/Log.h"

namespace platform {

namespace {
// Zero-length tweens still need a loop length to divide by; they finish on their first step.
constexpr double kMinLoopLength = 1e-6;
constexpr double kEndless = std::numeric_limits<double>::infinity();
}  // namespace

Tween::Tween(float duration, Ease ease) : duration_(std::max(duration, 0.f)), ease_(ease) { SettingsChanged(); }

// --- Settings ------------------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  SettingsChanged();
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(seconds, 0.f);
  if (!startedUp_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Zero loops become one, and anything below -1 becomes -1, the endless count.
  loops_ = loops == 0 ? 1 : std::max(loops, -1);
  loopType_ = type;
  SettingsChanged();
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetTarget(const Referable& target) {
  target_.Reset(const_cast<Referable*>(&target));
  // Tells a tween whose target has gone, which must die, from one that never had a target and may
  // run on.
  hasTarget_ = true;
  return *this;
}

Tween& Tween::OnComplete(Callback call) {
  onComplete_ = std::move(call);
  return *this;
}

Tween& Tween::OnStepComplete(Callback call) {
  onStepComplete_ = std::move(call);
  return *this;
}

Tween& Tween::OnRewind(Callback call) {
  onRewind_ = std::move(call);
  return *this;
}

Tween& Tween::OnUpdate(Callback call) {
  onUpdate_ = std::move(call);
  return *this;
}

// --- Control -------------------------------------------------------------------------------------------------

void Tween::Pause() {
  if (!CanControl()) return;
  ++version_;
  playing_ = false;
}

void Tween::Play() {
  if (!CanControl()) return;
  ++version_;
  // A tween already standing at the end it would move toward stays stopped.
  playing_ = backwards_ ? elapsed_ > 0.0 : !IsComplete();
}

void Tween::PlayForward() {
  if (!CanControl()) return;
  backwards_ = false;
  Play();
}

void Tween::PlayBackwards() {
  if (!CanControl()) return;
  backwards_ = true;
  Play();
}

void Tween::Restart(bool includeDelay) {
  if (!CanControl()) return;
  ++version_;
  backwards_ = false;
  playing_ = true;
  if (includeDelay) delayLeft_ = delay_;
  // Moving back from a later position reports Start and fires onRewind. As backwards_ is already
  // cleared, Settle leaves playing_ on.
  Settle(Goto(0.0, false));
}

void Tween::Rewind(bool includeDelay) {
  if (!CanControl()) return;
  ++version_;
  backwards_ = false;
  playing_ = false;
  if (includeDelay) delayLeft_ = delay_;
  Settle(Goto(0.0, false));
}

void Tween::Complete() {
  if (!CanControl() || Loops() < 0 || IsComplete()) return;
  ++version_;
  backwards_ = false;
  delayLeft_ = 0.0;
  Settle(Goto(RunLength(), false));
}

void Tween::Kill(bool complete) {
  if (!CanControl()) return;
  if (complete) Complete();
  // Auto-kill may already have ended the tween inside Complete; the killed_ check makes this
  // second call harmless.
  KillSilently();
}

void Tween::KillSilently() {
  if (killed_) return;
  ++version_;
  killed_ = true;
  playing_ = false;
  Expire();
}

// --- State ---------------------------------------------------------------------------------------------------

bool Tween::IsComplete() const { return startedUp_ && Loops() >= 0 && elapsed_ >= RunLength(); }

float Tween::ElapsedPercentage(bool includeLoops) const {
  if (includeLoops && Loops() >= 0) return static_cast<float>(std::clamp(elapsed_ / RunLength(), 0.0, 1.0));
  return static_cast<float>(point_.position / LoopLength());
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  return Loops() < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(Loops());
}

int Tween::CompletedLoops() const {
  // At the end, point_ still names the last loop, one less than the number completed.
  if (IsComplete()) return Loops();
  return static_cast<int>(point_.loop);
}

bool Tween::TargetsAlive() const { return !hasTarget_ || target_.get() != nullptr; }

void Tween::SetDuration(float seconds) {
  duration_ = seconds;
  SettingsChanged();
}

void Tween::SettingsChanged() {
  // An endless tween of no length runs once: with loops of 1e-6 s, a single step of 1/60 s would
  // otherwise cross about 16,667 of them, firing onStepComplete for each. loops_ keeps the
  // request, so a sequence that gains length later becomes endless again.
  loopCount_ = loops_ < 0 && duration_ <= 0.f ? 1 : loops_;
  loopLength_ = std::max(static_cast<double>(duration_), kMinLoopLength);
  runLength_ = loopCount_ < 0 ? kEndless : loopLength_ * loopCount_;
  // Comes after the new loop length, which Shape divides by; the next move then starts from a
  // fraction that matches the new settings.
  shape_ = Shape(point_);
}

void Tween::Fire(const Callback& call) {
  if (!call) return;
  try {
    call();
  } catch (const std::exception& e) {
    Log::Line(e.what());
  }
}

// --- Time ----------------------------------------------------------------------------------------------------

void Tween::Step(float gameDelta, float realDelta) {
  if (killed_) return;
  // Checked before playing_, so a paused tween is also killed once its target is gone.
  if (!TargetsAlive()) {
    KillSilently();
    return;
  }
  if (!playing_) return;
  double delta = unscaled_ ? realDelta : gameDelta;
  if (delta <= 0.0) return;
  if (!backwards_ && delayLeft_ > 0.0) {
    delayLeft_ -= delta;
    if (delayLeft_ > 0.0) return;
    // Time beyond the delay is not lost: with 0.010 s left and a step of 0.016 s, the tween
    // advances by 0.006 s.
    delta = -delayLeft_;
    delayLeft_ = 0.0;
  }
  Advance(backwards_ ? -delta : delta);
}

void Tween::Advance(double delta) {
  Settle(Goto(std::clamp(elapsed_ + delta, 0.0, RunLength()), false));
}

Tween::Arrival Tween::Goto(double elapsed, bool silent) {
  // Startup waits for the first move, so start values are read after the delay and not when the
  // tween is created.
  if (!startedUp_) {
    startedUp_ = true;
    Startup();
  }
  const double from = elapsed_;
  const LoopPoint fromPoint = point_;
  const float fromShape = shape_;
  elapsed_ = elapsed;
  point_ = Split(elapsed);
  shape_ = Shape(point_);
  RenderCrossing(fromPoint, fromShape, point_, shape_, silent);
  if (silent) return Arrival::None;
  Fire(onUpdate_);
  const double run = RunLength();
  if (elapsed >= run && from < run) return Arrival::End;
  if (elapsed <= 0.0 && from > 0.0) return Arrival::Start;
  return Arrival::None;
}

// A move that crosses loop boundaries finishes the loop it leaves, then (for restart loops) jumps silently to the
// other end before entering the loop it arrives in. Skipped loops in between only count.
void Tween::RenderCrossing(LoopPoint from, float fromShape, LoopPoint to, float toShape, bool silent) {
  if (from.loop == to.loop) {
    Render(fromShape, toShape, silent);
    return;
  }
  const bool forward = to.loop > from.loop;
  const double len = LoopLength();
  // With linear loops of 1 s, a move from 0.8 to 1.3 renders 0.8 to 1 here. A restart loop then
  // jumps to 0 and renders up to 0.3; a yoyo loop turns round at 1 and renders down to 0.7.
  Render(fromShape, Shape({from.loop, forward ? len : 0.0}), silent);
  // Fires once for each boundary crossed. The last loop has no boundary after it, so its callback
  // comes from FireArrival.
  if (forward && !silent)
    for (long long k = from.loop; k < to.loop; ++k) Fire(onStepComplete_);
  if (loopType_ == LoopType::Restart) Render(forward ? 1.f : 0.f, forward ? 0.f : 1.f, true);
  Render(Shape({to.loop, forward ? 0.0 : len}), toShape, silent);
}

// The end of a forward run stops the tween and, unless a callback took control of it, kills it (auto-kill);
// coming back to the start stops a tween that was playing backwards.
void Tween::Settle(Arrival arrival) {
  if (arrival == Arrival::None) return;
  // Must precede the callbacks, or it would undo a Play or Restart made inside one. Such control
  // calls raise version_, which is how the auto-kill below notices them.
  if (arrival == Arrival::End || backwards_) playing_ = false;
  const unsigned before = version_;
  FireArrival(arrival);
  if (arrival == Arrival::End && autoKill_ && version_ == before) KillSilently();
}

void Tween::FireArrival(Arrival arrival) {
  if (arrival == Arrival::End) {
    Fire(onStepComplete_);
    Fire(onComplete_);
  } else if (arrival == Arrival::Start) {
    Fire(onRewind_);
  }
}

// Without Settle, a nested tween that reaches its end is neither stopped nor auto-killed, so the
// sequence can drive it back or loop it again.
void Tween::Drive(double elapsed, bool silent) {
  const Arrival arrival = Goto(elapsed, silent);
  if (!silent) FireArrival(arrival);
}

Tween::LoopPoint Tween::Split(double elapsed) const {
  const double len = LoopLength();
  // The end of the run belongs to the last loop at full length, not to the start of another. With
  // three loops of 2 s, 2 gives {1, 0}, 5 gives {2, 1} and 6 gives {2, 2}.
  if (Loops() >= 0 && elapsed >= RunLength()) return {Loops() - 1, len};
  if (Loops() == 1) return {0, std::max(elapsed, 0.0)};  // what the division below gives for a single loop
  const double loop = std::floor(std::max(elapsed, 0.0) / len);
  return {static_cast<long long>(loop), std::max(elapsed - loop * len, 0.0)};
}

float Tween::Shape(LoopPoint point) const {
  float t = static_cast<float>(point.position / LoopLength());
  // Odd yoyo loops mirror the time before easing, so the way back retraces the same curve: with
  // OutQuad, a quarter into loop 1 gives t = 0.75 and a fraction of 0.9375.
  if (loopType_ == LoopType::Yoyo && point.loop % 2 == 1) t = 1.f - t;
  return EvaluateEase(ease_, t);
}

}  // namespace platform
