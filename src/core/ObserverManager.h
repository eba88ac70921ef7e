#pragma once
// The observer hub: customers and the player publish their two events here and every registered waiter hears
// them, in registration order.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/CustomerObserver.h"

class ObserverManager : public Singleton<ObserverManager> {
 public:
  /// Appends `observer` unless it is already registered. A listener that is a component (a Waiter) is dropped
  /// silently once its object is gone, so the hub never calls a dead listener.
  void RegisterCustomerObserver(CustomerObserver& observer);
  /// Removes `observer`; nothing happens when it is not registered.
  void RemoveCustomerObserver(CustomerObserver& observer);
  /// Calls CustomerComeListener(shop, waiter, customer) on every listener; synchronous.
  void NotifyWaiterCustomerCome(platform::SceneObject& shop, platform::SceneObject& waiter,
                                platform::SceneObject& customer);
  /// Calls OnPlayerShipmentListener(customer) on every listener; synchronous.
  void NotifyWaiterCustomerShipmentForPlayer(platform::SceneObject& customer);

  /// The number of live listeners.
  int ObserverCount() const;

 private:
  struct Entry {
    CustomerObserver* observer;
    std::shared_ptr<platform::Lifetime> life;  // null for a listener that is not Referable
    bool alive() const { return !life || life->alive; }
  };
  template <class Call>
  void Notify(Call call);

  std::vector<Entry> customerObservers;
};
