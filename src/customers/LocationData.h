#pragma once
// One free counter point of a shop, paired with the sales counter that owns it; lists of them are built fresh
// for each choice and dropped afterwards.
#include <vector>

namespace platform {
class SceneObject;
}
class CounterController;

struct LocationData {
  CounterController* controller = nullptr;
  platform::SceneObject* point = nullptr;
};

/// The free counter points of `shop`: for each child of its "Counters" in child order, the entries of its
/// CounterController's Location in enumeration order that hold no customer. Children without a CounterController
/// and a shop without "Counters" add nothing. The pointers are valid for the caller's step only.
std::vector<LocationData> ListFreeLocations(const platform::SceneObject& shop);
