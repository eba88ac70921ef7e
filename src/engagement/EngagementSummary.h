#pragma once
// The daily engagement's part of the headless summary.
#include <nlohmann/json_fwd.hpp>

/// {"tasks": [{"kind": "PickUpMoney", "progress": 120, "target": 500, "received": false}, ...],
///  "signIn": {"index": 0, "claimed": [false, ...]}}; a part whose manager is absent is left out.
nlohmann::json EngagementSummary();
