/*
 * Pays reward gold in two steps, first owed to the balance and then sent on its way, both for
 * claims and for the gold ad.
 */
#include "engagement/RewardGold.h"

#include "ads/AdsManager.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "platform/Engine.h"

void OweRewardGold(int amount) {
  if (GameManager* game = GameManager::Instance()) game->OweGold(amount);
}

void FlyRewardGold(int amount) {
  platform::Signal<int>& owed = GameEvents::Of(platform::Engine::Get()).rewardOwed;
  // With no listener on the signal no burst would pay the debt, so the balance is paid directly.
  if (owed.SlotCount() > 0)
    owed.Emit(amount);
  else if (GameManager* game = GameManager::Instance())
    game->PayOwedGold(amount);
}

void LookAdsForGold(const platform::Referable& receiver) {
  if (AdsManager* ads = AdsManager::instance) ads->ShowRewardedAd(RewardAdType::GetMoney, receiver, PayAdGold);
}

void PayAdGold() {
  GameEvents& events = GameEvents::Of(platform::Engine::Get());
  events.dialogUnwanted.Emit("ServiceDeskDialog");
  events.dialogUnwanted.Emit("WarehouseDialog");
  events.dialogUnwanted.Emit("UpgradeDialog");
  // Owing comes first because FlyRewardGold only settles a debt already entered.
  GameManager::Require().OweGold(Config::LookAdsGetMoneyNum);
  FlyRewardGold(Config::LookAdsGetMoneyNum);
}
