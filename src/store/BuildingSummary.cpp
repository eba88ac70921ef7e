/*
 * Walks every scene root and tallies the buildings below it by state; one whose state lies outside
 * 0 to 2 is skipped, so the figures may sum to less than the number of buildings.
 */
#include "store/BuildingSummary.h"

#include <nlohmann/json.hpp>

#include "platform/Scene.h"
#include "store/BuildingController.h"

nlohmann::json BuildingsSummary(const platform::Scene* scene) {
  int counts[3] = {0, 0, 0};
  if (scene)
    for (const auto& root : scene->roots())
      for (const BuildingController* b : root->GetComponentsInChildren<BuildingController>(true)) {
        const auto s = static_cast<int>(b->States());
        if (s >= 0 && s < 3) ++counts[s];
      }
  return {{"NotShow", counts[0]}, {"NeedGold", counts[1]}, {"Show", counts[2]}};
}
