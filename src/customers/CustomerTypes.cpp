/*
 * Ties the type names used in content to the customer classes, along with the children and
 * components each needs and the fields that content fills.
 */
#include "customers/CustomerTypes.h"

#include "customers/Customer.h"
#include "customers/CustomerBehaviour.h"
#include "customers/CustomerCreateManager.h"
#include "customers/Outfit.h"
#include "customers/ShopController.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/Image.h"

void RegisterCustomerTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<Customer>("Customer")
      .Requires<platform::NavAgent>()
      .Requires("Mode")
      .Requires<platform::Image>("Canvas/Progress")
      .Requires<platform::Image>("Canvas/Need/Icon");
  // Only these two fields come from content; the interval, the timer and customerContent are
  // run-time state.
  registry.Register<CustomerCreateManager>("CustomerCreateManager")
      .Field("customerTemplates", &CustomerCreateManager::customerTemplates)
      .Field("shopContent", &CustomerCreateManager::shopContent);
  registry.Register<ShopController>("ShopController")
      .Requires("Entrance")
      .Requires("Areas")
      .Requires("Counters")
      .Requires("Commoditys");
  registry.Register<Outfit>("Outfit").Field("groups", &Outfit::groups).Field("colors", &Outfit::colors);
  // The hook has a registry of its own because it belongs to animator states, not to scene
  // objects.
  platform::AnimatorStateHooks::Global().Register<CustomerBehaviour>("CustomerBehaviour");
}
