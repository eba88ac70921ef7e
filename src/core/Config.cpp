/*
 * Maps product kinds to list entries and reports lists too short for them.
 */
#include "core/Config.h"

#include <stdexcept>
#include <string>

std::size_t CommodityIndex(CommodityType type) {
  const auto kind = static_cast<std::int32_t>(type);
  // Checked before the subtraction: NONE (0) would otherwise become −1 and wrap to a huge index.
  if (kind < 1 || kind > static_cast<std::int32_t>(CommodityKindCount)) return 0;
  return static_cast<std::size_t>(kind - 1);
}

void ThrowPerKindListTooShort(const char* listName, std::size_t index, std::size_t size) {
  throw std::out_of_range(std::string(listName) + " has " + std::to_string(size) + " entries, entry " +
                          std::to_string(index) + " is needed (one per product kind expected)");
}
