#pragma once
// Offline earnings: while the game is closed the store's bought income buildings go on producing, and a returning
// player is offered what they made in the "Welcome back" dialog.
//
// Rules, in order:
// 1. A running game remembers when it was last seen: "LastSeen" (a Unix second of the device clock) is written
//    about once a minute of real time, when the game ends and when it loses focus. It never moves back: a clock
//    set back leaves it where it was.
// 2. At a start (0.2 s in, once the buildings show what was bought), and when the window comes back after more
//    than minAwaySeconds in the background, the time away is now − LastSeen, never negative, at most
//    maxAwaySeconds. It pays IncomeRate × the time away (whole gold, rounded down). Nothing is offered on a first
//    start (no "LastSeen"), for less than minAwaySeconds away or for a store without a bought income building.
// 3. The amount is owed to the balance (GameManager::OweGold) in the same save-store transaction that writes the
//    new "LastSeen", so a game killed at any moment pays it exactly once (a run that ends before "Collect" has it
//    credited at the next start).
// 4. "Collect" lands the amount as the ten-coin burst; "×2" asks for a rewarded ad (DoubleOffline) whose reward
//    owes the amount a second time and lands both. The dialog closes with either.
//
// Content: the dialog "WelcomeBackDialog" with "Content/Away" and "Content/Amount" (texts), "Content/Collect" and
// "Content/Double" (buttons; the content binds them to Collect and Double).
#include <cstdint>

#include "core/Dialog.h"
#include "core/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class Scene;
}

/// What a return pays: the seconds counted and the gold.
struct OfflineOffer {
  std::int64_t awaySeconds = 0;
  int gold = 0;
};

/// Rule 2 as a pure function: `lastSeen` 0 means never seen (a first start). `rate` is gold per second.
OfflineOffer ComputeOfflineOffer(std::int64_t lastSeen, std::int64_t now, double rate, double minAwaySeconds,
                                 double maxAwaySeconds);

class OfflineEarnings : public Singleton<OfflineEarnings> {
 public:
  /// Seconds of game time from start to the offer.
  static constexpr float OfferDelay = 0.2f;

  // Set in the content.
  float maxAwaySeconds = 7200.f;        ///< time away paid at most
  float minAwaySeconds = 60.f;          ///< shorter absences pay and show nothing
  float lastSeenEverySeconds = 60.f;    ///< real seconds between two writes of "LastSeen" while running

  // State, for the headless summary.
  std::int64_t awaySeconds = 0;  ///< time away counted by the latest offer
  int offered = 0;               ///< gold offered since the scene started
  int collected = 0;             ///< gold sent to the balance from the dialog (doubled gold included)
  int doubled = 0;               ///< offers doubled through an ad

  void Start() override;
  /// Rule 1 while in front; following the window's focus (rule 2 on its return).
  void Update() override;
  /// Rule 1: the game ends (or the scene is torn down).
  void OnDestroy() override;

  /// Rules 2 and 3 now; opens the dialog when something is offered.
  void Offer();
  /// Rule 1 now.
  void SaveLastSeen();
  /// The buttons (rule 4); nothing when no offer waits.
  void Collect();
  void Double();
  /// Gold per second of the bought income buildings of `scene`: each pile's gold over Config::IncomeBuildingTime.
  static double IncomeRate(const platform::Scene& scene);
  /// The gold offered and not yet collected.
  int Waiting() const { return waiting_; }

 private:
  std::int64_t Now() const;
  void Land(int gold);
  void ShowOffer(const OfflineOffer& offer);

  /// Rules 1 and 2 for the window: its focus lost, then regained.
  void FollowFocus();

  platform::Ref<Dialog> dialog_;
  int waiting_ = 0;
  float sinceLastSeen_ = 0.f;
  bool focused_ = true;
};
