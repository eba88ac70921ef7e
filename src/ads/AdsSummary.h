#pragma once
// The ad figures of a headless run.
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

/// {"requested": {"banner", "interstitial", "rewarded"}, "shown": {"interstitial", "rewarded"}, "rewarded": n
/// (rewards earned), "closedEarly": n, "paid": {"VideoHarvest", "DoubleSignIn", "SkipDailyTask", "GetMoney"}}.
nlohmann::json AdsSummary(platform::Engine& engine);
