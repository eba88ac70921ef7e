/*
 * Builds a timeline of nested tweens and callbacks and plays it as one tween. While building,
 * Place takes a tween out of the TweenSystem, records its span in seconds and lengthens the
 * sequence to fit. In playback Render scales the eased fractions to seconds and sweeps items_
 * forward or backward, handing each nested tween its local time through Drive. Entries stay in the
 * order they were added, not in order of time.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

Sequence::Sequence(TweenSystem& system) : Tween(0.f, Ease::Linear), system_(&system) {}

Sequence& Sequence::Append(Tween& tween) {
  Place(Duration(false), tween);
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Place(lastBegin_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
  Place(std::max(atTime, 0.f), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanBuild()) Extend(Duration(false) + std::max(seconds, 0.f));
  return *this;
}

Sequence& Sequence::AppendCallback(Callback call) { return InsertCallback(Duration(false), std::move(call)); }

Sequence& Sequence::InsertCallback(float atTime, Callback call) {
  if (!CanBuild()) return *this;
  const double at = std::max(atTime, 0.f);
  items_.push_back({at, at, nullptr, std::move(call)});
  Extend(at);
  return *this;
}

int Sequence::nestedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.tween != nullptr; }));
}

bool Sequence::CanBuild() const {
  if (!startedUp() && IsActive()) return true;
  Log::Line("TWEEN: a sequence that has already started cannot take more; the addition is ignored");
  return false;
}

void Sequence::Place(double atTime, Tween& tween) {
  if (!CanBuild()) return;
  if (&tween == this || tween.IsNested() || !tween.IsActive() || tween.startedUp()) {
    Log::Line("TWEEN: only a live tween that has not started and is in no sequence can be added to a sequence");
    return;
  }
  std::unique_ptr<Tween> owned = system_->Release(tween);
  if (!owned) return;
  owned->parent_ = this;
  owned->delayLeft_ = 0.0;
  const double begin = atTime + owned->Delay();
  const double length = owned->Loops() < 0 ? owned->LoopLength() : owned->RunLength();
  // The time before the delay is kept, so Join ignores this tween's delay: appended at 2 with a
  // delay of 0.5 and a length of 1, it spans 2.5 to 3.5, while a joined tween is placed at 2.
  lastBegin_ = atTime;
  items_.push_back({begin, begin + length, std::move(owned), nullptr});
  Extend(begin + length);
}

void Sequence::Extend(double end) { SetDuration(std::max(Duration(false), static_cast<float>(end))); }

bool Sequence::TargetsAlive() const {
  if (!Tween::TargetsAlive()) return false;
  return std::all_of(items_.begin(), items_.end(), [](const Item& i) { return !i.tween || i.tween->TargetsAlive(); });
}

void Sequence::Render(float from, float to, bool silent) {
  const double len = LoopLength();
  if (to >= from)
    RenderForward(from * len, to * len, silent);
  else
    RenderBackward(from * len, to * len, silent);
}

// A tween is moved when its span meets the stretch the play head covered, so one that was jumped over still
// arrives at its end. Callbacks fire on (from, to], and at 0 when leaving the start.
void Sequence::RenderForward(double from, double to, bool silent) {
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.tween) {
      if (item.end < from || item.begin > to) continue;
      const double local = std::clamp(to - item.begin, 0.0, item.end - item.begin);
      // Elapsed time alone cannot decide this: a tween that has not started also stands at 0, and
      // it must be driven once for its Startup to run.
      if (item.tween->startedUp() && item.tween->elapsed() == local) continue;
      item.tween->Drive(local, silent);
    } else if (!silent && item.begin <= to && (item.begin > from || (item.begin == 0.0 && from == 0.0 && to > 0.0))) {
      Fire(item.call);
    }
  }
}

// Backward moves only touch tweens that have started: one never reached has nothing to undo.
void Sequence::RenderBackward(double from, double to, bool silent) {
  // Walking the entries in reverse undoes the latest addition first, so where tweens overlap on
  // the same value, the one added earliest writes last.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.tween) {
      if (item.begin > from || item.end < to || !item.tween->startedUp()) continue;
      const double local = std::clamp(to - item.begin, 0.0, item.end - item.begin);
      if (item.tween->elapsed() == local) continue;
      item.tween->Drive(local, silent);
    } else if (!silent && item.begin >= to && item.begin < from) {
      Fire(item.call);
    }
  }
}

}  // namespace platform
