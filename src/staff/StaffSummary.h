#pragma once
#include <nlohmann/json_fwd.hpp>

/// {"hired": n, "forHire": n}: the roster's waiters hired and still for hire (zeros without a waiter manager).
nlohmann::json StaffSummary();
