/*
 * Keeps the gold balance and the gold still owed by rewards in step with the save store. The first
 * OnEnable loads both and credits any leftover debt; later changes made here go through
 * AddGoldCoinNum, which limits, counts, saves and redraws. Rewards enter through OweGold and are
 * settled by PayOwedGold. Update drives the ad timer, and the per-kind getters read the content's
 * tables.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ads/AdsManager.h"
#include "ads/GoogleAdManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "player/GestureController.h"
#include "ui/UiManager.h"

void GameManager::OnEnable() {
  // Loads only once. Reloading on a later enable would credit rewards whose coins are still
  // flying, and those coins would then pay the same gold again.
  if (loaded_) return;
  loaded_ = true;
  LoadGoldCoinNum();
}

void GameManager::LoadGoldCoinNum() {
  platform::SaveStore& store = engine().saveStore();
  goldCoinNum = store.LoadInt(Key::GoldCoinNum, 0);
  if (goldCoinNum < 0) {
    store.ReportBadRecord(Key::GoldCoinNum, "is a negative balance");
    goldCoinNum = 0;
  }
  owedGold = store.LoadInt(Key::OwedGold, 0);
  if (owedGold < 0) {
    store.ReportBadRecord(Key::OwedGold, "is a negative amount");
    owedGold = 0;
  }
  if (owedGold > 0)
    CreditOwedGold();
  else
    AddGoldCoinNum(0);
}

void GameManager::CreditOwedGold() {
  const int owed = owedGold;
  PayOwedGold(owed);
  platform::Log::Line("GOLD: " + std::to_string(owed) + " gold of rewards still on their way when the game stopped "
                      "added to the balance");
}

void GameManager::OweGold(int amount) {
  if (amount <= 0) return;
  owedGold += amount;
  engine().saveStore().SaveInt(Key::OwedGold, owedGold);
}

void GameManager::PayOwedGold(int amount) {
  // Without the transaction, a crash between the two saves could leave gold credited but still
  // owed, to be paid again at the next start. With 300 owed, paying 100 leaves 200 owed and adds
  // 100 to the balance.
  platform::SaveStore::Transaction transaction(engine().saveStore());
  owedGold = std::max(0, owedGold - std::max(0, amount));
  engine().saveStore().SaveInt(Key::OwedGold, owedGold);
  AddGoldCoinNum(amount);
  goldRewarded += amount;
  transaction.Commit();
}

// 32-bit, as the balance is stored; a sum beyond the limits stops at them instead of wrapping to the other sign.
void GameManager::AddGoldCoinNum(int add) {
  const std::int64_t sum = std::int64_t(goldCoinNum) + add;
  const int balance =
      int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (balance != sum)
    platform::Log::Line("GOLD: " + std::to_string(goldCoinNum) + " + " + std::to_string(add) + " stops at " +
                        std::to_string(balance));
  // Taken from the limited balance, so the totals count what really moved: at 2,147,483,600,
  // adding 100 earns 47.
  const int change = balance - goldCoinNum;
  goldCoinNum = balance;
  if (change > 0) goldEarned += change;
  if (change < 0) goldSpent -= change;
  engine().saveStore().SaveInt(Key::GoldCoinNum, goldCoinNum);
  if (UiManager* ui = UiManager::Instance()) ui->RefreshGoldCoinNum(goldCoinNum);
}

void GameManager::Update() {
  if (engine().input.GetKeyDown("1")) AddGoldCoinNum(10000);
  TickVideoAdsTimer();
}

// Game time stands still behind an ad, so the count is of active play. Once past the minute, the ad waits for the
// first frame in which the player drags the joystick and an interstitial is loaded.
void GameManager::TickVideoAdsTimer() {
  videoAdsTimer += engine().time.deltaTime;
  if (videoAdsTimer < float(Config::videoAdsTime)) return;
  const GestureController* stick = GestureController::Instance();
  if (!stick || stick->downType != DownType::Move) return;
  AdsManager* ads = AdsManager::instance;
  if (!ads || !ads->adMob || !ads->adMob->interstitialAd || !ads->InterstitialAdIsLoad()) return;
  ads->ShowInterstitialAd(RewardAdType::VideoHarvest);
  // Reset only here: the early returns above leave the timer past its limit, so the next frame
  // tries again.
  videoAdsTimer = 0.f;
}

// Throws std::out_of_range when the content lists too few entries for the kind; NONE reads PHONE's
// entry.
float GameManager::GetCommodityHeightForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityHeight, type, "commodityHeight");
}

const std::string& GameManager::GetCommodityIconForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityIcons, type, "commodityIcons");
}

platform::SceneObject* GameManager::GetCommodityTemplate(CommodityType type) const {
  return PerKindEntry(commodityTemplates, type, "commodityTemplates").get();
}
