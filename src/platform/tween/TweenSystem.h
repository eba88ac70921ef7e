#pragma once
// The engine system that owns every tween and advances them in the frame's tween step.
#include <memory>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/tween/Tween.h"

namespace platform {

class Engine;

/// Owns the live tweens and steps each once per frame, on game time (or real time for unscaled tweens), so a
/// time scale of 0 freezes them. Tweens created during the step (in a tween callback) are stepped from the next
/// frame on; killed tweens are freed after the step, so a callback may kill anything, itself included.
class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  void OnTweens() override;
  /// Advances every tween by `gameDelta` (or `realDelta` for unscaled tweens) seconds.
  void Step(float gameDelta, float realDelta);

  /// Creates a tween of type T (playing, not yet started) and takes ownership of it.
  template <class T, class... Args>
  T& Create(Args&&... args) {
    return static_cast<T&>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Tween& Add(std::unique_ptr<Tween> tween);

  /// Kills every tween (and sequence) whose target is `target`; with `complete` they jump to their end first.
  /// Tweens inside sequences are left to their sequence. Returns the number killed.
  int KillTweensOf(const Referable& target, bool complete = false);
  /// Whether a live tween has `target` as its target.
  bool IsTweening(const Referable& target) const;
  /// Kills every tween.
  void KillAll();
  /// Live tweens outside sequences.
  int activeCount() const;

 private:
  friend class Sequence;
  /// Hands a tween over to a sequence; nullptr if this system does not hold it.
  std::unique_ptr<Tween> Release(Tween& tween);
  void AdoptPending();
  void FreeKilled();

  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> pending_;  // created since the last step began
};

}  // namespace platform
