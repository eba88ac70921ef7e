#pragma once
// The listener side of the observer hub: waiters hear through it that a customer has arrived at its counter
// point, and that the player has just served a customer.
#include <cstddef>

namespace platform {
class SceneObject;
}

class CustomerObserver {
 public:
  virtual ~CustomerObserver() = default;

  /// A customer has settled at its counter point of `shop` and names `waiter` (a child of the shop's "Waiters")
  /// as the one to serve it. Every listener hears every event; each keeps only what concerns it (same shop
  /// object, `waiter` being its own object, compared by identity).
  virtual void CustomerComeListener(platform::SceneObject& shop, platform::SceneObject& waiter,
                                    platform::SceneObject& customer) = 0;
  /// The player has just thrown a product to `customer` (already in CheckTheGoods); a listener that had queued
  /// it drops it.
  virtual void OnPlayerShipmentListener(platform::SceneObject& customer) = 0;
  /// Customers this listener has queued to serve; a customer picks the waiter with the fewest.
  virtual size_t QueuedCustomerCount() const { return 0; }
};
