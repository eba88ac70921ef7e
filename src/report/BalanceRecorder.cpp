/*
 * Turns a running game into a BalanceRecord by polling it. AfterFrame feeds the bot's errand to
 * TrackErrand and, once the next sample is due, calls Sample, which first looks for purchases and
 * then appends the running figures. A purchase is a difference between the state remembered at the
 * previous sample and the state now, so the remembered vectors must be refreshed at every look.
 * Finish takes a closing sample and ends the open errand, so it comes after the last frame.
 */
#include "report/BalanceRecorder.h"

#include <algorithm>

#include "bot/AutoplayBot.h"
#include "core/GameManager.h"
#include "customers/CustomerTally.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "progress/UpgradeManager.h"
#include "staff/WaiterManager.h"
#include "store/BuildingController.h"
#include "warehouse/WarehouseManager.h"

namespace {

// DrawErrands in the SVG matches these strings by text against its own style table, so a changed
// name must change there too, or its stretches vanish from the strip.
const char* ErrandName(AutoplayBot::Errand errand) {
  switch (errand) {
    case AutoplayBot::Errand::Buy: return "Buy";
    case AutoplayBot::Errand::Serve: return "Serve";
    case AutoplayBot::Errand::Fetch: return "Fetch";
    case AutoplayBot::Errand::Collect: return "Collect";
    case AutoplayBot::Errand::Purchase: return "Purchase";
    case AutoplayBot::Errand::Idle: break;
  }
  return "Idle";
}

}  // namespace

const char* PurchaseKindName(BalancePurchase::Kind kind) {
  switch (kind) {
    case BalancePurchase::Kind::Building: return "building";
    case BalancePurchase::Kind::Waiter: return "waiter";
    case BalancePurchase::Kind::Product: return "product";
    case BalancePurchase::Kind::Upgrade: return "upgrade";
  }
  return "building";
}

BalanceRecorder::BalanceRecorder(platform::Engine& engine, const AutoplayBot* bot) : engine_(engine), bot_(bot) {
  record_.botPlayed = bot != nullptr;
}

void BalanceRecorder::AfterFrame() {
  if (bot_) TrackErrand();
  // The next due time is counted from the sample just taken, not from the one that was due, so a
  // long frame gives one sample and no burst of late ones.
  if (engine_.time.time >= nextSample_) Sample();
}

const BalanceRecord& BalanceRecorder::Finish() {
  Sample();
  if (bot_ && errand_ != int(AutoplayBot::Errand::Idle))
    record_.errands.push_back({errandSince_, engine_.time.time, ErrandName(AutoplayBot::Errand(errand_))});
  // With the errand back at Idle, a second call to Finish does not add the same stretch again.
  errand_ = int(AutoplayBot::Errand::Idle);
  return record_;
}

void BalanceRecorder::TrackErrand() {
  const int now = int(bot_->errand());
  if (now == errand_) return;
  const double t = engine_.time.time;
  // Idle stretches and stretches without length are dropped; the new errand still starts at t
  // below.
  if (errand_ != int(AutoplayBot::Errand::Idle) && t > errandSince_)
    record_.errands.push_back({errandSince_, t, ErrandName(AutoplayBot::Errand(errand_))});
  errand_ = now;
  errandSince_ = t;
}

void BalanceRecorder::Sample() {
  const GameManager* game = GameManager::Instance();
  // Leaving before nextSample_ moves makes AfterFrame try again on the next frame until a game
  // manager exists.
  if (!game) return;
  const double t = engine_.time.time;
  nextSample_ = t + SampleSeconds;
  LookForPurchases();
  const CustomerTally& tally = engine_.Service<CustomerTally>();
  BalanceSample s;
  s.seconds = t;
  s.gold = game->GoldCoinNum();
  s.earned = game->goldEarned;
  s.soldByKind = tally.soldByKind;
  s.served = tally.served;
  s.turnedAway = tally.turnedAway;
  // Finish may sample at the very time AfterFrame just did; the newer sample replaces the older,
  // so no two neighbours share a time.
  if (!record_.samples.empty() && record_.samples.back().seconds == t) record_.samples.pop_back();
  record_.samples.push_back(s);
}

void BalanceRecorder::FindBuildings(const platform::Scene& scene) {
  scene_ = &scene;
  buildings_.clear();
  for (const auto& root : scene.roots())
    for (BuildingController* b : root->GetComponentsInChildren<BuildingController>(true))
      buildings_.push_back({platform::Ref<BuildingController>(b), b->States() == BuildingStates::Show,
                            b->RequireCost()});
}

// The time is that of the sample that noticed the purchase, which may be about SampleSeconds after
// the purchase itself.
void BalanceRecorder::Buy(BalancePurchase::Kind kind, const std::string& what, long long price) {
  record_.purchases.push_back({engine_.time.time, kind, what, price});
}

// The first look at a scene only learns what is already bought.
void BalanceRecorder::LookForPurchases() {
  const platform::Scene* scene = engine_.activeScene();
  const bool first = scene != scene_;
  if (first && scene) FindBuildings(*scene);
  if (!first)
    for (Watched& w : buildings_) {
      const BuildingController* b = w.building.get();
      if (!b || w.shown) continue;
      if (b->States() == BuildingStates::Show) {
        w.shown = true;
        Buy(BalancePurchase::Kind::Building, b->gameObject().name(), w.price);
      } else {
        // Keeps the highest cost seen while the building is unbought, so a cost that has shrunk by
        // the time it is shown does not lower the recorded price.
        w.price = std::max<long long>(w.price, b->RequireCost());
      }
    }
  if (const WaiterManager* waiters = WaiterManager::Instance()) {
    const auto& roster = waiters->mWaiterData.data;
    // Entries new to the roster start as hired, so one that is already unlocked when first seen is
    // not reported as bought.
    hired_.resize(roster.size(), true);
    for (std::size_t i = 0; i < roster.size(); ++i) {
      if (roster[i].unlock && !hired_[i] && !first) Buy(BalancePurchase::Kind::Waiter, roster[i].name, roster[i].recruitmentCost);
      hired_[i] = roster[i].unlock;
    }
  }
  if (const WarehouseManager* warehouse = WarehouseManager::Instance()) {
    const auto& kinds = warehouse->WareHouseData().commodityData;
    unlocked_.resize(kinds.size(), true);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].unlock && !unlocked_[i] && !first) Buy(BalancePurchase::Kind::Product, kinds[i].title, kinds[i].price);
      unlocked_[i] = kinds[i].unlock;
    }
  }
  LookForUpgrades(first);
}

// Each level is its own purchase, though a sample may find a row several levels on.
void BalanceRecorder::LookForUpgrades(bool first) {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades || !upgrades->upgradeData) return;
  const std::vector<UpgradeRow>& rows = upgrades->upgradeData->rows;
  const std::vector<int>& levels = upgrades->levels.levels;
  const std::size_t count = std::min(rows.size(), levels.size());
  // A changed number of rows makes the current levels the new starting point, and this look
  // reports no upgrades.
  if (upgraded_.size() != count) upgraded_.assign(levels.begin(), levels.begin() + std::ptrdiff_t(count));
  for (std::size_t i = 0; i < count; ++i) {
    // From a remembered level 1 to a level 3 now, this records level 2 at prices[1] and level 3 at
    // prices[2]; a level beyond the price list is recorded at 0.
    for (int level = upgraded_[i] + 1; !first && level <= levels[i]; ++level) {
      const long long price = level <= rows[i].Levels() ? rows[i].prices[std::size_t(level - 1)] : 0;
      Buy(BalancePurchase::Kind::Upgrade, std::string(UpgradeKindName(rows[i].kind)) + " " + std::to_string(level),
          price);
    }
    upgraded_[i] = levels[i];
  }
}
