#pragma once
// The figures of the customers, the money on the floor and the object pools for the headless run's summary.
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

/// {"spawned", "fixed", "served", "turnedAway", "leftEmptyHanded"} since the engine started, and of the customers
/// out now: "active" (all), "inStore" (holding a counter point: on the way to it, waiting or checking), "waiting".
nlohmann::json CustomersSummary(platform::Engine& engine);
/// {"onFloor": n, "flying": n}: money piles lying collectable ("GroundMoney") and in the air ("AirMoney").
nlohmann::json MoneySummary(platform::Engine& engine);
/// {"<pool>": {"size": n, "active": n}, ...}: every object pool by name.
nlohmann::json PoolsSummary(platform::Engine& engine);
