#pragma once
#include <nlohmann/json_fwd.hpp>

/// {"unlocked": n, "locked": n}: the catalogue's kinds by unlock state (zeros without a warehouse manager).
nlohmann::json WarehouseSummary();
