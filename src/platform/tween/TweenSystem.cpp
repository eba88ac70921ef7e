#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

void TweenSystem::OnTweens() { Step(engine_.time.deltaTime, engine_.time.unscaledDeltaTime); }

void TweenSystem::Step(float gameDelta, float realDelta) {
  AdoptPending();
  // Indexed on purpose: callbacks may release entries (set them to null) but never grow this list.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (Tween* t = tweens_[i].get()) t->Step(gameDelta, realDelta);
  FreeKilled();
}

Tween& TweenSystem::Add(std::unique_ptr<Tween> tween) {
  tween->system_ = this;
  pending_.push_back(std::move(tween));
  return *pending_.back();
}

int TweenSystem::KillTweensOf(const Referable& target, bool complete) {
  int killed = 0;
  // Completing may run callbacks that create tweens (not looked at) or hand tweens to sequences.
  for (auto* list : {&tweens_, &pending_}) {
    const size_t count = list->size();
    for (size_t i = 0; i < std::min(count, list->size()); ++i) {
      Tween* t = (*list)[i].get();
      if (!t || !t->IsActive() || !t->HasTarget(target)) continue;
      t->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

bool TweenSystem::IsTweening(const Referable& target) const {
  auto match = [&](const std::unique_ptr<Tween>& t) { return t && t->IsActive() && t->HasTarget(target); };
  return std::any_of(tweens_.begin(), tweens_.end(), match) || std::any_of(pending_.begin(), pending_.end(), match);
}

void TweenSystem::KillAll() {
  for (auto* list : {&tweens_, &pending_})
    for (auto& t : *list)
      if (t) t->Kill();
}

int TweenSystem::activeCount() const {
  auto live = [](const std::unique_ptr<Tween>& t) { return t && t->IsActive(); };
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                          std::count_if(pending_.begin(), pending_.end(), live));
}

std::unique_ptr<Tween> TweenSystem::Release(Tween& tween) {
  auto same = [&](const std::unique_ptr<Tween>& t) { return t.get() == &tween; };
  // A tween is usually added to a sequence right after it is made, so look at the newest first.
  auto p = std::find_if(pending_.rbegin(), pending_.rend(), same);
  if (p != pending_.rend()) {
    std::unique_ptr<Tween> owned = std::move(*p);
    pending_.erase(std::next(p).base());
    return owned;
  }
  auto a = std::find_if(tweens_.begin(), tweens_.end(), same);
  if (a == tweens_.end()) return nullptr;
  return std::move(*a);  // leaves a null slot, freed after the step
}

void TweenSystem::AdoptPending() {
  for (auto& t : pending_) tweens_.push_back(std::move(t));
  pending_.clear();
}

void TweenSystem::FreeKilled() {
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
}

}  // namespace platform
