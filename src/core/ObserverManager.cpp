/*
 * Passes customer events on to the registered listeners in the order they joined. Each entry pairs
 * a raw pointer with the lifetime flag of its component, and Notify checks that flag before a
 * call. Dead entries stay in the list, uncounted and uncalled, until a later registration sweeps
 * them out.
 */
#include "core/ObserverManager.h"

#include <algorithm>

void ObserverManager::RegisterCustomerObserver(CustomerObserver& observer) {
  // A dead entry does not count as a match: a new listener may have been created at the old one's
  // address.
  auto same = [&](const Entry& e) { return e.observer == &observer && e.alive(); };
  if (std::ranges::any_of(customerObservers, same)) return;
  std::erase_if(customerObservers, [](const Entry& e) { return !e.alive(); });
  // A listener that is not Referable gets no flag and counts as alive for good, so it must be
  // removed before it is destroyed.
  auto* referable = dynamic_cast<platform::Referable*>(&observer);
  customerObservers.push_back({&observer, referable ? referable->lifetime() : nullptr});
}

void ObserverManager::RemoveCustomerObserver(CustomerObserver& observer) {
  std::erase_if(customerObservers, [&](const Entry& e) { return e.observer == &observer; });
}

template <class Call>
void ObserverManager::Notify(Call call) {
  // By index: a listener that registers another one while it is being told must not invalidate the walk.
  for (size_t i = 0; i < customerObservers.size(); ++i) {
    // A copy, since a registration during the call may reallocate the vector and leave a reference
    // dangling.
    Entry entry = customerObservers[i];
    if (entry.alive()) call(*entry.observer);
  }
}

void ObserverManager::NotifyWaiterCustomerCome(platform::SceneObject& shop, platform::SceneObject& waiter,
                                               platform::SceneObject& customer) {
  Notify([&](CustomerObserver& o) { o.CustomerComeListener(shop, waiter, customer); });
}

void ObserverManager::NotifyWaiterCustomerShipmentForPlayer(platform::SceneObject& customer) {
  Notify([&](CustomerObserver& o) { o.OnPlayerShipmentListener(customer); });
}

int ObserverManager::ObserverCount() const {
  return static_cast<int>(std::ranges::count_if(customerObservers, [](const Entry& e) { return e.alive(); }));
}
