/*
 * Turns game time into walk-in customers: the frame update fills a timer, and when it is due one
 * pooled customer is placed, given a random shop and sent to its entrance. Taking a customer is
 * separate from sending it, so other code can spawn one and place it itself. The template is drawn
 * before the shop, an order that a seeded run depends on.
 */
#include "customers/CustomerCreateManager.h"

#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerTally.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

using platform::ContentError;
using platform::SceneObject;

void CustomerCreateManager::Start() { customerContent.Reset(&gameObject()); }

void CustomerCreateManager::Update() {
  timer += engine().time.deltaTime;
  if (timer < createCustomerTime) return;
  // Reset before the spawn, so that a throw there still leaves a full interval before the next
  // try.
  timer = 0.f;
  CreateCustomer();
}

void CustomerCreateManager::CreateCustomer() {
  Customer& customer = SpawnCustomer();
  customer.PlaceAt(transform().position());
  if (!shopContent || shopContent->childCount() == 0)
    throw ContentError("CustomerCreateManager: " + gameObject().Path() + " has no shops to send customers to");
  SceneObject& shop = *shopContent->GetChild(engine().random.Range(0, shopContent->childCount()));
  const SceneObject* entrance = shop.Find("Entrance");
  if (!entrance) throw ContentError("CustomerCreateManager: shop " + shop.Path() + " has no \"Entrance\"");
  customer.StartGoEntrance(shop, entrance->transform().position());
}

Customer& CustomerCreateManager::SpawnCustomer() {
  if (customerTemplates.empty())
    throw ContentError("CustomerCreateManager: " + gameObject().Path() + " has no customer templates");
  SceneObject* templ = customerTemplates[size_t(engine().random.Range(0, int(customerTemplates.size())))].get();
  if (!templ) throw ContentError("CustomerCreateManager: a customer template of " + gameObject().Path() + " is missing");
  // The fallback serves a spawn that comes before Start has set customerContent.
  SceneObject& go = *ObjectPool::Instance().Spawn(templ, templ->name(), customerContent ? customerContent.get() : &gameObject());
  Customer* customer = go.GetComponent<Customer>();
  if (!customer) throw ContentError("CustomerCreateManager: template " + templ->name() + " has no Customer");
  // Counted only once the Customer is found, for every caller of this method.
  ++engine().Service<CustomerTally>().spawned;
  return *customer;
}
