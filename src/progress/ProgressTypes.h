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
