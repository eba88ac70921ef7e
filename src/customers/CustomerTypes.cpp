/*
 * Ties the type names used in the content to the C++ classes and lists the members that content
 * may fill. It has to run before content naming these types is loaded.
 */
#include "customers/CustomerTypes.h"

#include "customers/Customer.h"
#include "customers/CustomerBehaviour.h"
#include "customers/CustomerCreateManager.h"
#include "customers/Outfit.h"
#include "customers/ShopController.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"

void RegisterCustomerTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<Customer>("Customer");
  registry.Register<CustomerCreateManager>("CustomerCreateManager")
      .Field("customerTemplates", &CustomerCreateManager::customerTemplates)
      .Field("shopContent", &CustomerCreateManager::shopContent);
  registry.Register<ShopController>("ShopController");
  registry.Register<Outfit>("Outfit").Field("groups", &Outfit::groups).Field("colors", &Outfit::colors);
  // The browsing hook is an animator state hook, not a component, hence the separate registry.
  platform::AnimatorStateHooks::Global().Register<CustomerBehaviour>("CustomerBehaviour");
}
