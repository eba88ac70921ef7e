/*
 * Turns the time since the stored "LastSeen" into gold and pays it out through a dialog. Start, by
 * a delayed call, and FollowFocus both lead to Offer, which books the gold as owed together with
 * the new time stamp and then shows it. Collect, or the ad reward in Double, empties waiting_ and
 * sends the gold on through Land. While waiting_ is 0, both buttons do nothing.
 */
#include "progress/OfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "engagement/RewardGold.h"
#include "platform/Engine.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "store/BuildingStates.h"
#include "store/IncomeBuildingController.h"

using platform::SceneObject;

// With a rate of 2.5 and limits of 60 and 7200, 90 s away gives {90, 225}, and 10000 s is cut to
// 7200 and gives 18000 gold. A clock set back makes the difference negative, which the clamp turns
// into 0.
OfflineOffer ComputeOfflineOffer(std::int64_t lastSeen, std::int64_t now, double rate, double minAwaySeconds,
                                 double maxAwaySeconds) {
  if (lastSeen <= 0 || rate <= 0.0) return {};
  const std::int64_t away = std::clamp<std::int64_t>(now - lastSeen, 0, std::int64_t(maxAwaySeconds));
  if (double(away) < minAwaySeconds) return {};
  const double gold = std::floor(rate * double(away));
  // The cap is applied while the value is still a double, because casting one beyond the int range
  // is undefined behaviour.
  return {away, int(std::min(gold, 2147483647.0))};
}

double OfflineEarnings::IncomeRate(const platform::Scene& scene) {
  double rate = 0.0;
  for (const auto& root : scene.roots())
    for (const IncomeBuildingController* building : root->GetComponentsInChildren<IncomeBuildingController>(true))
      if (building->States() == BuildingStates::Show) rate += double(building->moneyNum) / Config::IncomeBuildingTime;
  return rate;
}

void OfflineEarnings::Start() {
  dialog_.Reset(FindDialog(gameObject(), "WelcomeBackDialog"));
  platform::Ref<OfflineEarnings> self(this);
  Invoke("Offer", OfferDelay, [self] {
    if (self) self->Offer();
  });
}

void OfflineEarnings::Update() {
  // Must come before the focus test: after an early return the regained focus would never be
  // noticed.
  FollowFocus();
  if (!focused_) return;  // "LastSeen" stays at the moment the player left
  sinceLastSeen_ += engine().time.unscaledDeltaTime;
  if (sinceLastSeen_ < lastSeenEverySeconds) return;
  SaveLastSeen();
}

// A return after less than minAwaySeconds finds nothing to offer, and the count goes on from where it was.
void OfflineEarnings::FollowFocus() {
  const bool focused = engine().input.Focused();
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) return SaveLastSeen();
  // Gold still waiting in the dialog keeps a return from making a second offer.
  if (waiting_ == 0) Offer();
}

void OfflineEarnings::OnDestroy() {
  // Runs before the base class's OnDestroy, as it relies on Instance() still naming this object; a
  // duplicate writes nothing.
  if (Instance() == this) SaveLastSeen();
  Singleton<OfflineEarnings>::OnDestroy();
}

std::int64_t OfflineEarnings::Now() const { return BaseUtils::GetTimeStamp(true); }

void OfflineEarnings::SaveLastSeen() {
  // Every save restarts the interval, so the periodic write counts from the latest save, whatever
  // caused it.
  sinceLastSeen_ = 0.f;
  platform::SaveStore& store = engine().saveStore();
  const std::int64_t now = Now();
  if (now > store.LoadInt64(Key::LastSeen, 0)) store.SaveInt64(Key::LastSeen, now);
}

void OfflineEarnings::Offer() {
  platform::SaveStore& store = engine().saveStore();
  const std::int64_t lastSeen = store.LoadInt64(Key::LastSeen, 0);
  const platform::Scene* scene = gameObject().scene();
  const OfflineOffer offer =
      ComputeOfflineOffer(lastSeen, Now(), scene ? IncomeRate(*scene) : 0.0, minAwaySeconds, maxAwaySeconds);
  if (offer.gold <= 0 || !GameManager::Instance()) {
    // The stamp moves up to now even without an offer, so a short absence is not added to the next
    // one.
    SaveLastSeen();
    return;
  }
  {
    platform::SaveStore::Transaction owed(store);
    GameManager::Instance()->OweGold(offer.gold);
    SaveLastSeen();
    owed.Commit();
  }
  awaySeconds = offer.awaySeconds;
  offered += offer.gold;
  waiting_ += offer.gold;
  ShowOffer(offer);
}

void OfflineEarnings::ShowOffer(const OfflineOffer& offer) {
  if (!dialog_) return Collect();  // no dialog to show it in: it lands at once
  SceneObject& dialog = dialog_->gameObject();
  const std::int64_t minutes = offer.awaySeconds / 60;
  // 3900 s are 65 minutes and read "1h 05m". The amount below shows waiting_ and not offer.gold,
  // so gold left from an earlier offer is included.
  if (auto* away = dialog.Find("Content/Away") ? dialog.Find("Content/Away")->GetComponent<platform::Text>() : nullptr)
    away->text = std::to_string(minutes / 60) + "h " + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60) + "m";
  if (auto* gold = dialog.Find("Content/Amount") ? dialog.Find("Content/Amount")->GetComponent<platform::Text>() : nullptr)
    gold->text = "$" + std::to_string(waiting_);
  GameEvents::Of(engine()).dialogWanted.Emit("WelcomeBackDialog");
}

void OfflineEarnings::Collect() {
  if (waiting_ <= 0) return;
  const int gold = waiting_;
  // Cleared before the signal and the landing, so a repeated call finds nothing to pay.
  waiting_ = 0;
  GameEvents::Of(engine()).dialogUnwanted.Emit("WelcomeBackDialog");
  Land(gold);
}

void OfflineEarnings::Double() {
  if (waiting_ <= 0) return;
  platform::Ref<OfflineEarnings> self(this);
  if (AdsManager* ads = AdsManager::instance)
    ads->ShowRewardedAd(RewardAdType::DoubleOffline, *this, [self] {
      // The reward arrives later, so the amount is read again here: if Collect ran meanwhile,
      // nothing is left to double. With 100 waiting, Offer has already owed 100; this owes another
      // 100 and lands 200.
      if (!self || self->waiting_ <= 0) return;
      const int gold = self->waiting_;
      self->waiting_ = 0;
      GameManager::Require().OweGold(gold);
      ++self->doubled;
      GameEvents::Of(self->engine()).dialogUnwanted.Emit("WelcomeBackDialog");
      self->Land(2 * gold);
    });
}

// Owes nothing itself: the callers must have booked the whole amount through OweGold before.
void OfflineEarnings::Land(int gold) {
  collected += gold;
  FlyRewardGold(gold);
}
