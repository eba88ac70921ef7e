#include "ui/InterfaceTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "ui/UiManager.h"

void RegisterInterfaceTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<UiManager>("UiManager")
      .Field("uiContent", &UiManager::uiContent)
      .Field("goldCoinText", &UiManager::goldCoinText)
      .Field("moneyTarget", &UiManager::moneyTarget)
      .Field("moneyBg", &UiManager::moneyBg);
}
