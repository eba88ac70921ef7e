#pragma once
// The shop keeper's side of a sale: someone he can hand a product to (a customer at a sales counter). The
// customer implements it, so the shop keeper needs no customer header.
#include <functional>

#include "core/Config.h"

namespace platform {
class SceneObject;
}

class WaitingBuyer {
 public:
  virtual ~WaitingBuyer() = default;
  /// Waits at its point for a product now.
  virtual bool WaitsForGoods() const = 0;
  /// The kind it wants.
  virtual CommodityType WantedKind() const = 0;
  /// `product` is thrown to it along a ball path `height` world units high in `seconds` of game time; it stops
  /// waiting at once and checks the product when it lands, then `landed` (if any) is called.
  virtual void CatchThrownGoods(platform::SceneObject& product, float height, float seconds,
                                std::function<void()> landed) = 0;
};
