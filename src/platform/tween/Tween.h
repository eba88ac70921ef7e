#pragma once
// Tweens: animations of a value over time, advanced once per frame by the TweenSystem in the frame's tween step.
//
// A tween reads its start value the first time it is shown (after its delay), not when it is created, so tweens
// chained in a sequence start from wherever the previous ones left their target. Restarting or looping reuses
// that start value. Times are seconds of game time (or of real time with SetUpdate(true)).
//
// Tweens are owned by the TweenSystem (or by the sequence they were added to); code keeps a TweenHandle, which
// turns empty once the tween is killed. A completed tween is killed unless SetAutoKill(false) was set.
#include <functional>

#include "platform/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

class Sequence;
class TweenSystem;

enum class LoopType {
  Restart,  ///< every loop runs from the start value to the end value
  Yoyo,     ///< odd loops run back from the end value to the start value
};

/// One animation over time: its timing, loops, callbacks and playback control. Base of every kind of tween.
class Tween : public Referable {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- Settings (chainable; meant to be set before the tween first plays) -----------------------------------
  /// Tweens default to Ease::OutQuad, sequences to Ease::Linear.
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the first play (and after Restart(true)). Negative counts as 0.
  Tween& SetDelay(float seconds);
  /// Number of runs: 1 once, -1 endless (0 counts as 1). A yoyo goes there and back in two loops. An endless
  /// tween of zero duration runs once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// With false the tween stays after completing, so that it can be restarted or played backwards.
  Tween& SetAutoKill(bool autoKill);
  /// With true the tween advances on real time: a time scale of 0 does not freeze it.
  Tween& SetUpdate(bool unscaledTime);
  /// The end value is an offset added to the start value (rotations: applied after it; paths: every waypoint).
  Tween& SetRelative(bool relative = true);
  /// The object the tween animates. Once it is gone the tween is killed silently (no callbacks), and
  /// KillTweensOf(target) finds the tween.
  Tween& SetTarget(const Referable& target);

  /// Reaching the end (forward, finite loops only); before the tween is killed.
  Tween& OnComplete(Callback call);
  /// The end of every loop, the last one included (just before OnComplete).
  Tween& OnStepComplete(Callback call);
  /// Coming back to the start: played backwards to it, or by Rewind or Restart from a later point.
  Tween& OnRewind(Callback call);
  /// Every time the tween shows a new value.
  Tween& OnUpdate(Callback call);

  // --- Control (ignored on a killed tween and on a tween inside a sequence; control the sequence) -----------
  void Pause();
  /// Resumes in the current direction (nothing if already at that end).
  void Play();
  void PlayForward();
  /// Runs back toward the start (nothing if already there) and stops there, calling OnRewind.
  void PlayBackwards();
  /// Back to the start value and playing forward; with `includeDelay` the delay is waited again.
  void Restart(bool includeDelay = true);
  /// Back to the start value and paused.
  void Rewind(bool includeDelay = true);
  /// Jumps to the end, with its callbacks (nothing for endless loops).
  void Complete();
  /// Stops the tween for good; with `complete` it first jumps to the end. Its handles turn empty.
  void Kill(bool complete = false);

  // --- State ---------------------------------------------------------------------------------------------
  /// Not killed.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsBackwards() const { return backwards_; }
  /// At the end of its last loop (never for endless loops).
  bool IsComplete() const;
  bool IsNested() const { return parent_ != nullptr; }
  /// 0..1: of the whole run (all loops), or of the current loop. Endless loops always give the current loop.
  float ElapsedPercentage(bool includeLoops = true) const;
  /// Seconds of one loop, or of all loops (infinity for endless loops). The delay is not included.
  float Duration(bool includeLoops = true) const;
  int Loops() const { return loopCount_; }
  int CompletedLoops() const;
  float Delay() const { return delay_; }
  Ease ease() const { return ease_; }
  /// The animated object, or nullptr if none was set or it is gone.
  Referable* target() const { return target_.get(); }
  bool HasTarget(const Referable& target) const { return hasTarget_ && target_.get() == &target; }

 protected:
  Tween(float duration, Ease ease);

  /// Reads the start value; called once, the first time the tween is shown.
  virtual void Startup() {}
  /// Shows the tween at eased fraction `to` (0 start, 1 end, may overshoot), coming from fraction `from`.
  /// `silent` moves (loop jumps) must not call back into game code.
  virtual void Render(float from, float to, bool silent) = 0;
  /// False once the target, or for sequences any nested target, is gone.
  virtual bool TargetsAlive() const;

  void SetDuration(float seconds);
  bool relative() const { return relative_; }
  bool startedUp() const { return startedUp_; }
  double elapsed() const { return elapsed_; }
  /// Seconds of one loop as used for timing (never zero).
  double LoopLength() const { return loopLength_; }
  /// Seconds of the whole run as used for timing (infinity for endless loops).
  double RunLength() const { return runLength_; }
  static void Fire(const Callback& call);

 private:
  friend class Sequence;
  friend class TweenSystem;
  enum class Arrival { None, End, Start };
  struct LoopPoint {
    long long loop;
    double position;
  };

  void Step(float gameDelta, float realDelta);
  void Advance(double delta);
  Arrival Goto(double elapsed, bool silent);
  void RenderCrossing(LoopPoint from, float fromShape, LoopPoint to, float toShape, bool silent);
  void Settle(Arrival arrival);
  void FireArrival(Arrival arrival);
  /// Moves a tween nested in a sequence to `elapsed`, with its callbacks unless `silent`.
  void Drive(double elapsed, bool silent);
  void KillSilently();
  bool CanControl() const { return !killed_ && !parent_; }
  LoopPoint Split(double elapsed) const;
  float Shape(LoopPoint point) const;
  /// Works out again what the timing and easing settings imply.
  void SettingsChanged();

  float duration_;
  float delay_ = 0.f;
  double delayLeft_ = 0.0;
  double elapsed_ = 0.0;
  LoopPoint point_{0, 0.0};  // elapsed_ split into loop and position, kept with it
  // Implied by the settings, which change rarely, and asked at every step.
  int loopCount_ = 1;
  double loopLength_ = 0.0, runLength_ = 0.0;
  float shape_ = 0.f;  // the eased fraction of point_, where the next move comes from
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  bool autoKill_ = true;
  bool unscaled_ = false;
  bool relative_ = false;
  bool playing_ = true;
  bool backwards_ = false;
  bool startedUp_ = false;
  bool killed_ = false;
  bool hasTarget_ = false;
  unsigned version_ = 0;  // bumped by every control call, so that a callback taking control is noticed
  Ref<Referable> target_;
  Tween* parent_ = nullptr;
  TweenSystem* system_ = nullptr;
  Callback onComplete_;
  Callback onStepComplete_;
  Callback onRewind_;
  Callback onUpdate_;
};

/// A reference to a tween kept by game code: it checks that the tween is still alive, so every call on a killed
/// tween does nothing and every query answers as for a stopped tween.
template <class T>
class BasicTweenHandle {
 public:
  BasicTweenHandle() = default;
  BasicTweenHandle(T& tween) : ref_(&tween) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  BasicTweenHandle(const BasicTweenHandle<U>& other) : ref_(other.get()) {}

  /// The tween, or nullptr once it is killed.
  T* get() const { return ref_.get(); }
  T* operator->() const { return get(); }
  bool IsActive() const { return get() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  void Reset() { ref_.Reset(); }

  bool IsPlaying() const { return get() && get()->IsPlaying(); }
  bool IsComplete() const { return get() && get()->IsComplete(); }
  float ElapsedPercentage(bool includeLoops = true) const { return get() ? get()->ElapsedPercentage(includeLoops) : 0.f; }

  void Pause() const { if (T* t = get()) t->Pause(); }
  void Play() const { if (T* t = get()) t->Play(); }
  void PlayForward() const { if (T* t = get()) t->PlayForward(); }
  void PlayBackwards() const { if (T* t = get()) t->PlayBackwards(); }
  void Restart(bool includeDelay = true) const { if (T* t = get()) t->Restart(includeDelay); }
  void Rewind(bool includeDelay = true) const { if (T* t = get()) t->Rewind(includeDelay); }
  void Complete() const { if (T* t = get()) t->Complete(); }
  void Kill(bool complete = false) const { if (T* t = get()) t->Kill(complete); }

 private:
  Ref<T> ref_;
};

using TweenHandle = BasicTweenHandle<Tween>;

}  // namespace platform
