#include "core/GameManager.h"

#include "ads/AdsManager.h"
#include "ads/GoogleAdManager.h"
#include "platform/Engine.h"
#include "platform/SaveStore.h"
#include "player/GestureController.h"
#include "ui/UiManager.h"

void GameManager::OnEnable() {
  if (loaded_) return;
  loaded_ = true;
  LoadGoldCoinNum();
}

void GameManager::LoadGoldCoinNum() {
  goldCoinNum = engine().saveStore().LoadInt(Key::GoldCoinNum, 0);
  AddGoldCoinNum(0);
}

void GameManager::AddGoldCoinNum(int add) {
  // 32-bit arithmetic that wraps rather than overflowing into undefined behaviour.
  goldCoinNum = static_cast<int>(static_cast<unsigned>(goldCoinNum) + static_cast<unsigned>(add));
  if (add > 0) goldEarned += add;
  if (add < 0) goldSpent -= add;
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
  videoAdsTimer = 0.f;
}

float GameManager::GetCommodityHeightForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityHeight, type, "commodityHeight");
}

const std::string& GameManager::GetCommodityIconForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityIcons, type, "commodityIcons");
}

platform::SceneObject* GameManager::GetCommodityTemplate(CommodityType type) const {
  return PerKindEntry(commodityTemplates, type, "commodityTemplates").get();
}
