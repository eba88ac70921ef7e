#include "progress/ProgressTypes.h"

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiEvent.h"
#include "progress/OfflineEarnings.h"

void RegisterProgressTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<OfflineEarnings>("OfflineEarnings")
      .Field("maxAwaySeconds", &OfflineEarnings::maxAwaySeconds)
      .Field("minAwaySeconds", &OfflineEarnings::minAwaySeconds)
      .Field("lastSeenEverySeconds", &OfflineEarnings::lastSeenEverySeconds);
  platform::EventMethods::Global()
      .Register("CollectOffline", &OfflineEarnings::Collect)
      .Register("DoubleOffline", &OfflineEarnings::Double);
}

nlohmann::json OfflineSummary(platform::Engine&) {
  const OfflineEarnings* offline = OfflineEarnings::Instance();
  if (!offline) return nullptr;
  return {{"awaySeconds", offline->awaySeconds},
          {"offered", offline->offered},
          {"collected", offline->collected},
          {"doubled", offline->doubled}};
}
