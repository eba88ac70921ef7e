/*
 * Keeps the gold balance and the gold still owed by rewards, and mirrors both in the save store.
 * Earning, spending and paying off rewards all end in SetBalance, which updates the run totals,
 * saves and then announces the balance. Operations that touch more than one record wrap their
 * saves in a transaction.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameEvents.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

void GameManager::OnEnable() {
  // A later enable must not load again, or it would replace the running balance and credit rewards
  // whose coins are still flying.
  if (loaded_) return;
  loaded_ = true;
  LoadGoldCoinNum();
}

void GameManager::LoadGoldCoinNum() {
  platform::SaveStore& store = engine().saveStore();
  goldCoinNum_ = store.LoadInt(Key::GoldCoinNum, 0);
  if (goldCoinNum_ < 0) {
    store.ReportBadRecord(Key::GoldCoinNum, "is a negative balance");
    goldCoinNum_ = 0;
  }
  owedGold = store.LoadInt(Key::OwedGold, 0);
  if (owedGold < 0) {
    store.ReportBadRecord(Key::OwedGold, "is a negative amount");
    owedGold = 0;
  }
  // Either branch ends in SetBalance, so listeners hear the loaded balance even when nothing is
  // owed. With 200 saved and 50 owed, the balance becomes 250 and the debt 0.
  if (owedGold > 0)
    CreditOwedGold();
  else
    AddGoldCoinNum(0);
}

void GameManager::CreditOwedGold() {
  // Copied because PayOwedGold brings the member down to 0 before the log line is written.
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
  platform::SaveStore::Transaction transaction(engine().saveStore());
  owedGold = std::max(0, owedGold - std::max(0, amount));
  engine().saveStore().SaveInt(Key::OwedGold, owedGold);
  AddGoldCoinNum(amount);
  goldRewarded += amount;
  transaction.Commit();
}

// 32-bit, as the balance is stored; a sum beyond the limit stops at it instead of wrapping, and a taking stops at 0.
void GameManager::AddGoldCoinNum(int add) {
  // Summed in 64 bits so the clamp sees the true result: 2147483000 + 1000 gives 2147484000, which
  // stops at 2147483647, while 30 − 50 stops at 0.
  const std::int64_t sum = std::int64_t(goldCoinNum_) + add;
  const int balance = int(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
  if (balance != sum)
    platform::Log::Line("GOLD: " + std::to_string(goldCoinNum_) + " + " + std::to_string(add) + " stops at " +
                        std::to_string(balance));
  SetBalance(balance);
}

bool GameManager::SpendGold(int amount, const std::function<void()>& record) {
  if (amount < 0 || goldCoinNum_ < amount) return false;
  const int before = goldCoinNum_;
  platform::SaveStore::Transaction purchase(engine().saveStore());
  try {
    // The caller's saves run before the balance moves, so if they throw, no lower balance has been
    // announced.
    if (record) record();
    SetBalance(before - amount);
  } catch (...) {
    goldCoinNum_ = before;  // the transaction rolls the stored balance back as it closes
    throw;
  }
  purchase.Commit();
  return true;
}

// A change of 0 still saves and announces, which loading relies on. Going from 100 to 60 gives a
// change of −40 and adds 40 to goldSpent.
void GameManager::SetBalance(int balance) {
  const int change = balance - goldCoinNum_;
  goldCoinNum_ = balance;
  if (change > 0) goldEarned += change;
  if (change < 0) goldSpent -= change;
  engine().saveStore().SaveInt(Key::GoldCoinNum, goldCoinNum_);
  GameEvents::Of(engine()).goldChanged.Emit(goldCoinNum_);
}

void GameManager::Update() {
  if (engine().input.GetKeyDown("1")) AddGoldCoinNum(10000);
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
