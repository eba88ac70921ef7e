/*
 * Stocks a shop with its first customers when it starts. It looks up the customer manager, lists
 * the free counter points, and for three quarters of them spawns a customer, places it and records
 * it at the counter. The manager must be found first, because the customers come from its
 * templates and pool.
 */
#include "customers/ShopController.h"

#include <vector>

#include "customers/Customer.h"
#include "customers/CustomerCreateManager.h"
#include "customers/CustomerTally.h"
#include "customers/LocationData.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "store/CounterController.h"

using platform::ContentError;
using platform::SceneObject;

void ShopController::Start() {
  const SceneObject* parent = gameObject().parent();
  const SceneObject* root = parent ? parent->parent() : nullptr;
  const SceneObject* managerObject = root ? root->Find("CustomerCreateManager") : nullptr;
  customerCreateManager.Reset(managerObject ? managerObject->GetComponent<CustomerCreateManager>() : nullptr);
  if (!customerCreateManager)
    throw ContentError("ShopController: " + gameObject().Path() + " finds no CustomerCreateManager beside its shops");
  CreateNormalCustomer();
}

void ShopController::CreateNormalCustomer() {
  std::vector<LocationData> free = ListFreeLocations(gameObject());
  // Multiplying before dividing keeps the fraction: 10 free points give 30 / 4 = 7, and a single
  // one gives 0.
  const int n = int(free.size()) * 3 / 4;
  const SceneObject* entrance = gameObject().Find("Entrance");
  // The entrance is required only when a customer will be given its position.
  if (n > 0 && !entrance) throw ContentError("ShopController: " + gameObject().Path() + " has no \"Entrance\"");
  for (int i = 0; i < n; ++i) {
    Customer& customer = customerCreateManager->SpawnCustomer();
    const size_t pick = size_t(engine().random.Range(0, int(free.size())));
    // A copy, because the entry is erased from the list below.
    const LocationData location = free[pick];
    SceneObject* spot = location.point->Find("LightCircle");
    if (!spot) throw ContentError("ShopController: counter point " + location.point->Path() + " has no \"LightCircle\"");
    customer.PlaceAt(spot->transform().position());
    // Marks the point as taken, so that later calls of ListFreeLocations pass over it.
    location.controller->Location()[*location.point].Reset(&customer.gameObject());
    customer.ArrivalCounter(*location.point, gameObject(), entrance->transform().position());
    // Removing the point keeps the next draw from choosing it again; as n never exceeds the list's
    // first size, each draw has something to pick.
    free.erase(free.begin() + std::ptrdiff_t(pick));
    ++engine().Service<CustomerTally>().fixed;
  }
  platform::Log::Line("生成固定顾客");
}
