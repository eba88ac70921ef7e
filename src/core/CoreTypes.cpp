/*
 * Binds the core component classes to the type names that content uses, and exposes by name the
 * members content may fill.
 */
#include "core/CoreTypes.h"

#include "core/Dialog.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/ObserverManager.h"
#include "platform/ComponentRegistry.h"

void RegisterCoreTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  // The balance, the owed gold and the run totals are not exposed: they are run state, set from
  // the save or counted in play.
  registry.Register<GameManager>("GameManager")
      .Field("commodityTemplates", &GameManager::commodityTemplates)
      .Field("content", &GameManager::content)
      .Field("moneyTemplate", &GameManager::moneyTemplate)
      .Field("uiMoneyTemplate", &GameManager::uiMoneyTemplate)
      .Field("commodityHeight", &GameManager::commodityHeight)
      .Field("commodityIcons", &GameManager::commodityIcons);
  registry.Register<CameraManager>("CameraManager")
      .Field("mainCamera", &CameraManager::mainCamera)
      .Field("commodityCounterCamera", &CameraManager::commodityCounterCamera);
  registry.Register<ObserverManager>("ObserverManager");
  // Its timing and opacity are not content fields here, since the interface manager sets them.
  registry.Register<Dialog>("Dialog");
  registry.Register<LoadingManager>("LoadingManager").Field("progress", &LoadingManager::progress);
}
