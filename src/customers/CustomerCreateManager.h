#pragma once
// The customer manager: every Config::CreateCustomerTime seconds of game time it takes a customer from the pool at
// its own position and sends it to the entrance of a random shop. Its object is the parent of every customer and
// the spot where leaving customers disappear.
#include <vector>

#include "core/Config.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Customer;

class CustomerCreateManager : public platform::ComponentOf<CustomerCreateManager> {
 public:
  // Set in the content.
  std::vector<platform::Ref<platform::SceneObject>> customerTemplates;  ///< each carries a Customer
  platform::Ref<platform::SceneObject> shopContent;                      ///< its children are the shops

  // State.
  /// Seconds of game time between two spawns (the upgrades shorten it).
  float createCustomerTime = Config::CreateCustomerTime;
  platform::Ref<platform::SceneObject> customerContent;  ///< parent of the customers: this object, from Start
  /// Seconds since the last spawn; starts full, so the first customer comes on the first frame.
  float timer = Config::CreateCustomerTime;

  const std::vector<platform::Ref<platform::SceneObject>>& CustomerTemplates() const { return customerTemplates; }

  void Start() override;
  /// Advances the timer by the frame's game time; when it is due, resets it to 0 (the excess is dropped) and
  /// makes one customer.
  void Update() override;
  /// One walk-in customer: a random template from the pool under customerContent, at this object's position, sent
  /// to the "Entrance" of a random child of shopContent. Throws platform::ContentError without templates, shops,
  /// a Customer on the template or an "Entrance" on the shop.
  void CreateCustomer();

  /// A customer of a random template from the pool, under customerContent (this object), where the pool left it.
  /// Throws platform::ContentError without templates or without a Customer on the template.
  Customer& SpawnCustomer();
};
