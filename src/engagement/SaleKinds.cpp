/*
 * Maps a daily task to the product kind it sells and asks the registered query whether that kind
 * is on sale.
 */
#include "engagement/SaleKinds.h"

#include <optional>
#include <utility>

namespace {

std::function<bool(CommodityType)>& Query() {
  static std::function<bool(CommodityType)> query;
  return query;
}

std::optional<CommodityType> SoldKind(DailyTaskType type) {
  const int first = int(CommodityType::PHONE);
  // Relies on the commodity kinds being numbered without gaps from PHONE.
  for (int k = first; k < first + int(CommodityKindCount); ++k)
    if (SaleTaskOf(CommodityType(k)) == type) return CommodityType(k);
  return std::nullopt;
}

}  // namespace

void SetSaleKindQuery(std::function<bool(CommodityType)> query) { Query() = std::move(query); }

bool IsTaskDoable(DailyTaskType type) {
  const std::optional<CommodityType> kind = SoldKind(type);
  // An empty std::function throws when called, hence the test first.
  return !kind || !Query() || Query()(*kind);
}
