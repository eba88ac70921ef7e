#include "core/GameManager.h"

#include "platform/Engine.h"
#include "platform/SaveStore.h"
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

void GameManager::TickVideoAdsTimer() { videoAdsTimer += engine().time.deltaTime; }

float GameManager::GetCommodityHeightForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityHeight, type, "commodityHeight");
}

const std::string& GameManager::GetCommodityIconForCommodityType(CommodityType type) const {
  return PerKindEntry(commodityIcons, type, "commodityIcons");
}

platform::SceneObject* GameManager::GetCommodityTemplate(CommodityType type) const {
  return PerKindEntry(commodityTemplates, type, "commodityTemplates").get();
}
