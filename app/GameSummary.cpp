/*
 * Collects the end-of-run figures into one JSON object by asking the engine, the game's singletons
 * and each subsystem's own summary function. It only gathers: formatting and printing are left to
 * the caller.
 */
#include "app/GameSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/AdsSummary.h"
#include "core/GameManager.h"
#include "customers/CustomerSummary.h"
#include "engagement/EngagementSummary.h"
#include "platform/Engine.h"
#include "platform/l10n/Localization.h"
#include "player/Player.h"
#include "progress/ProgressTypes.h"
#include "settings/AudioManager.h"
#include "staff/StaffSummary.h"
#include "store/BuildingSummary.h"
#include "warehouse/WarehouseSummary.h"

nlohmann::json GameSummary(platform::Engine& engine) {
  nlohmann::json j;
  j["frames"] = engine.time.frameCount;
  // Rounded to milliseconds: 12.34567 becomes 12.346.
  j["seconds"] = std::round(engine.time.time * 1000.0) / 1000.0;
  j["seed"] = engine.options.seed;
  j["language"] = engine.System<platform::Localization>().CurrentLanguage();
  j["scene"] = engine.scenes.activeSceneName();
  // Without a GameManager the three gold figures are 0, so their keys are present in either case.
  j["gold"] = GameManager::IsInitialized() ? GameManager::Instance()->GoldCoinNum() : 0;
  j["goldEarned"] = GameManager::IsInitialized() ? GameManager::Instance()->goldEarned : 0;
  j["goldSpent"] = GameManager::IsInitialized() ? GameManager::Instance()->goldSpent : 0;
  j["buildings"] = BuildingsSummary(engine.activeScene());
  j["customers"] = CustomersSummary(engine);
  j["staff"] = StaffSummary();
  j["warehouse"] = WarehouseSummary();
  j["money"] = MoneySummary(engine);
  j["pools"] = PoolsSummary(engine);
  j["audio"] = AudioSummary();
  j["ads"] = AdsSummary(engine);
  // A null summary leaves its key out, so readers must allow for a missing "offline" or
  // "upgrades".
  if (nlohmann::json offline = OfflineSummary(engine); !offline.is_null()) j["offline"] = offline;
  if (nlohmann::json upgrades = UpgradesSummary(); !upgrades.is_null()) j["upgrades"] = upgrades;
  // Merged into the top level: a key it shares with the lines above would replace their value.
  j.update(EngagementSummary());
  if (const Player* player = Player::Instance()) {
    const platform::Vec3 p = player->transform().position();
    // Widened to double before rounding, since a rounded float would print digits such as
    // 0.10000000149.
    auto rounded = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
    j["player"] = {{"position", {rounded(p.x), rounded(p.y), rounded(p.z)}}, {"stack", player->commodityList.size()}};
  }
  return j;
}
