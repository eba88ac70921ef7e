/*
 * Connects the progress classes to the rest of the program. It registers their content names, the
 * upgrade asset with its parser and the two dialog button methods, and it reads the live
 * singletons to build JSON for the headless summary. An absent singleton gives a JSON null instead
 * of an empty object.
 */
#include "progress/ProgressTypes.h"

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiEvent.h"
#include "platform/ContentError.h"
#include "progress/OfflineEarnings.h"
#include "progress/UpgradeConsole.h"
#include "progress/UpgradeManager.h"

namespace {

UpgradeData ParseUpgradeData(const nlohmann::json& j) {
  std::string why;
  auto data = UpgradeData::FromJson(j, why);
  // The reason in why starts with a verb, so it can follow this prefix directly.
  if (!data) throw platform::ContentError("the upgrades " + why);
  return std::move(*data);
}

}  // namespace

void RegisterProgressTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.RegisterAsset<UpgradeData>("UpgradeData", ParseUpgradeData);
  registry.Register<UpgradeManager>("UpgradeManager").Field("upgradeData", &UpgradeManager::upgradeData);
  registry.Register<UpgradeConsole>("UpgradeConsole");
  registry.Register<OfflineEarnings>("OfflineEarnings")
      .Field("maxAwaySeconds", &OfflineEarnings::maxAwaySeconds)
      .Field("minAwaySeconds", &OfflineEarnings::minAwaySeconds)
      .Field("lastSeenEverySeconds", &OfflineEarnings::lastSeenEverySeconds);
  // Content binds its buttons by these names, so renaming one here means changing the content too.
  platform::EventMethods::Global()
      .Register("CollectOffline", &OfflineEarnings::Collect)
      .Register("DoubleOffline", &OfflineEarnings::Double);
}

nlohmann::json UpgradesSummary() {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades || !upgrades->upgradeData) return nullptr;
  nlohmann::json j = nlohmann::json::object();
  // Row i and level i belong together; this relies on UpgradeManager keeping one level per row.
  for (size_t i = 0; i < upgrades->upgradeData->rows.size(); ++i)
    j[UpgradeKindName(upgrades->upgradeData->rows[i].kind)] = upgrades->levels.levels[i];
  return j;
}

nlohmann::json OfflineSummary(platform::Engine&) {
  const OfflineEarnings* offline = OfflineEarnings::Instance();
  if (!offline) return nullptr;
  return {{"awaySeconds", offline->awaySeconds},
          {"offered", offline->offered},
          {"collected", offline->collected},
          {"doubled", offline->doubled}};
}
