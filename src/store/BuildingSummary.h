#pragma once
// The figures of the store floor for the headless run's summary.
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Scene;
}

/// {"NotShow": n, "NeedGold": n, "Show": n}: the buildings of `scene` (inactive ones included) by state; all zero
/// without a scene.
nlohmann::json BuildingsSummary(const platform::Scene* scene);
