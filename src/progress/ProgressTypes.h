#pragma once
// The store's progress beyond its buildings: offline earnings (and the upgrades).
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

/// Registers the progress components with the content loader.
void RegisterProgressTypes();
/// The headless summary's "offline" entry: awaySeconds, offered, collected, doubled.
nlohmann::json OfflineSummary(platform::Engine& engine);
/// The headless summary's "upgrades" entry: the level bought per row, by kind name.
nlohmann::json UpgradesSummary();
