#pragma once
// The device's preferred locales as the display library reports them.
#include <string>
#include <vector>

namespace platform::sdl {

/// Most preferred first, as "language_COUNTRY" ("zh_CN", "ar_EG") or "language" alone; empty when the system
/// names none.
std::vector<std::string> PreferredLocales();

}  // namespace platform::sdl
