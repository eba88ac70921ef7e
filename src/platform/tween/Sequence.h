#pragma once
// A sequence: a timeline of tweens and callbacks played as one tween, forward or backward.
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

class TweenSystem;

/// Tweens placed at times on a timeline, played together as one tween. Adding a tween moves it into the sequence,
/// which then owns and drives it (control the sequence, not the tween); only a tween that has not run yet can be
/// added, and only before the sequence's own first step (anything else is refused with a log line). A nested
/// tween's delay shifts its place on the timeline; an endless nested tween counts as one loop. Played backward the
/// sequence runs its tweens back in reverse order; callbacks fire in both directions as the play head crosses
/// them. If any nested tween's target is gone the whole sequence is killed silently. Sequences default to
/// Ease::Linear; their ease reshapes the time of the whole timeline.
class Sequence final : public Tween {
 public:
  explicit Sequence(TweenSystem& system);

  /// Places `tween` at the end of the timeline.
  Sequence& Append(Tween& tween);
  /// Places `tween` at the same time as the last tween appended or inserted.
  Sequence& Join(Tween& tween);
  /// Places `tween` at `atTime` seconds (may leave gaps or overlap others).
  Sequence& Insert(float atTime, Tween& tween);
  /// Lengthens the timeline by `seconds` of nothing.
  Sequence& AppendInterval(float seconds);
  /// Calls `call` when the play head reaches the current end of the timeline.
  Sequence& AppendCallback(Callback call);
  /// Calls `call` when the play head crosses `atTime`.
  Sequence& InsertCallback(float atTime, Callback call);

  // The settings of Tween, returning the sequence for chaining.
  Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(loops, type)); }
  Sequence& SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
  Sequence& SetUpdate(bool unscaledTime) { return Chain(Tween::SetUpdate(unscaledTime)); }
  Sequence& SetTarget(const Referable& target) { return Chain(Tween::SetTarget(target)); }
  Sequence& OnComplete(Callback call) { return Chain(Tween::OnComplete(std::move(call))); }
  Sequence& OnStepComplete(Callback call) { return Chain(Tween::OnStepComplete(std::move(call))); }
  Sequence& OnRewind(Callback call) { return Chain(Tween::OnRewind(std::move(call))); }
  Sequence& OnUpdate(Callback call) { return Chain(Tween::OnUpdate(std::move(call))); }

  int nestedCount() const;

 protected:
  void Render(float from, float to, bool silent) override;
  bool TargetsAlive() const override;

 private:
  // One entry of the timeline: a nested tween over [begin, end], or a callback at begin (== end).
  struct Item {
    double begin;
    double end;
    std::unique_ptr<Tween> tween;
    Callback call;
  };

  Sequence& Chain(Tween&) { return *this; }
  bool CanBuild() const;
  void Place(double atTime, Tween& tween);
  void Extend(double end);
  void RenderForward(double from, double to, bool silent);
  void RenderBackward(double from, double to, bool silent);

  TweenSystem* system_;
  std::vector<Item> items_;
  double lastBegin_ = 0.0;
};

using SequenceHandle = BasicTweenHandle<Sequence>;

}  // namespace platform
