/*
 * Collects a shop's unoccupied counter points without reserving them; the caller claims one by
 * storing its customer in the counter's Location.
 */
#include "customers/LocationData.h"

#include "platform/SceneObject.h"
#include "store/CounterController.h"

std::vector<LocationData> ListFreeLocations(const platform::SceneObject& shop) {
  std::vector<LocationData> free;
  const platform::SceneObject* counters = shop.Find("Counters");
  if (!counters) return free;
  for (const auto& child : counters->children()) {
    CounterController* controller = child->GetComponent<CounterController>();
    if (!controller) continue;
    // An entry whose point is empty is skipped, so listed points are never null.
    for (const auto& entry : controller->Location())
      if (entry.point && !entry.customer) free.push_back({controller, entry.point.get()});
  }
  return free;
}
