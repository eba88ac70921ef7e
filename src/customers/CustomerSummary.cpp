/*
 * Builds three JSON objects from live engine state without changing the game's figures. Customer
 * totals come from the running tally, while the figures for customers out now and for money are
 * counted afresh by scanning the active scene for tags. Pool figures are asked of the object pool
 * by name.
 */
#include "customers/CustomerSummary.h"

#include <nlohmann/json.hpp>

#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerTally.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace {

// Without an active scene the count is 0, so a summary can still be written.
int CountTagged(const platform::Engine& engine, const char* tag) {
  const platform::Scene* scene = engine.activeScene();
  return scene ? int(scene->FindWithTag(tag).size()) : 0;
}

}  // namespace

nlohmann::json CustomersSummary(platform::Engine& engine) {
  const CustomerTally& tally = engine.Service<CustomerTally>();
  int active = 0, inStore = 0, waiting = 0;
  if (const platform::Scene* scene = engine.activeScene())
    for (const platform::SceneObject* o : scene->FindWithTag("Customer")) {
      const Customer* customer = o->GetComponent<Customer>();
      // A tagged object without a Customer is left out of all three figures.
      if (!customer) continue;
      ++active;
      const CustomerStates s = customer->CustomerStates();
      // Each comparison adds 0 or 1, and waiting customers count as in store too: one in GoCounter
      // and two in WaitingGoods give inStore 3 and waiting 2.
      inStore += s == CustomerStates::GoCounter || s == CustomerStates::WaitingGoods || s == CustomerStates::CheckTheGoods;
      waiting += s == CustomerStates::WaitingGoods;
    }
  return {{"spawned", tally.spawned},
          {"fixed", tally.fixed},
          {"served", tally.served},
          {"soldByKind", tally.soldByKind},
          {"turnedAway", tally.turnedAway},
          {"leftEmptyHanded", tally.leftEmptyHanded},
          {"active", active},
          {"inStore", inStore},
          {"waiting", waiting}};
}

nlohmann::json MoneySummary(platform::Engine& engine) {
  return {{"onFloor", CountTagged(engine, "GroundMoney")}, {"flying", CountTagged(engine, "AirMoney")}};
}

nlohmann::json PoolsSummary(platform::Engine& engine) {
  // Made an object at once, so that having no pools gives {} and not null.
  nlohmann::json pools = nlohmann::json::object();
  ObjectPool& pool = engine.Service<ObjectPool>();
  for (const std::string& name : pool.Names())
    pools[name] = {{"size", pool.PoolSize(name)}, {"active", pool.ActiveCount(name)}};
  return pools;
}
