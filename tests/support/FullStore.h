#pragma once
// A shop as after a long game, for tests and benchmarks of the full store: everything bought, every point taken.
#include "customers/Customer.h"
#include "customers/CustomerCreateManager.h"
#include "platform/SceneObject.h"
#include "store/BuildingController.h"
#include "store/CounterController.h"

namespace fullstore {

/// Every area and sales counter of `shop` bought and shown at once, without the pop-in.
inline void BuyEverything(platform::SceneObject& shop) {
  for (const char* group : {"Areas", "Counters"})
    for (const auto& child : shop.Find(group)->children()) {
      auto* building = child->GetComponent<BuildingController>();
      building->SetStates(BuildingStates::Show);
      building->InitStates(false);
      if (auto* counter = dynamic_cast<CounterController*>(building)) counter->InitData();
    }
}

/// The counter points of every sales counter of `shop`, taken or free.
inline int CounterPoints(const platform::SceneObject& shop) {
  int n = 0;
  for (const auto& child : shop.Find("Counters")->children())
    n += child->GetComponent<CounterController>()->Location().Count();
  return n;
}

/// A customer from `creator` seated at every free counter point of `shop`, as the shop places its fixed customers.
inline void SeatEveryFreePoint(platform::SceneObject& shop, CustomerCreateManager& creator) {
  const platform::Vec3 entrance = shop.Find("Entrance")->transform().position();
  for (const auto& child : shop.Find("Counters")->children())
    for (auto& entry : child->GetComponent<CounterController>()->Location()) {
      if (entry.customer || !entry.point) continue;
      Customer& customer = creator.SpawnCustomer();
      customer.PlaceAt(entry.point->Find("LightCircle")->transform().position());
      entry.customer.Reset(&customer.gameObject());
      customer.ArrivalCounter(*entry.point, shop, entrance);
    }
}

}  // namespace fullstore
