/*
 * Gathers the run's frame count, time, scene and balance into one JSON object.
 */
#include "core/GameSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/Engine.h"

nlohmann::json GameSummary(platform::Engine& engine) {
  nlohmann::json j;
  j["frames"] = engine.time.frameCount;
  // Rounds to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
  j["seconds"] = std::round(engine.time.time * 1000.0) / 1000.0;
  j["scene"] = engine.scenes.activeSceneName();
  j["gold"] = GameManager::IsInitialized() ? GameManager::Instance()->GoldCoinNum() : 0;
  return j;
}
