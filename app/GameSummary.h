#pragma once
// The figures a headless run prints at its end, one JSON object.
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

/// frames, game seconds, the active scene, the gold balance and what each subsystem adds.
nlohmann::json GameSummary(platform::Engine& engine);
