/*
 * Tests how ObserverManager passes customer events on to its registered listeners. Recorder
 * components write what they hear into one shared journal, so a single comparison checks who was
 * told, in which order and with which objects.
 */
#include "core/ObserverManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

using platform::SceneObject;

namespace {

/// A listener component that records what it hears, as "<name>: come <shop> <waiter> <customer>" or
/// "<name>: shipped <customer>", into a journal shared by all of them.
class Recorder : public platform::ComponentOf<Recorder>, public CustomerObserver {
 public:
  // Must be set before the first event, as the callbacks use it unchecked; Listener() does so.
  std::vector<std::string>* journal = nullptr;
  void CustomerComeListener(SceneObject& shop, SceneObject& waiter, SceneObject& customer) override {
    journal->push_back(gameObject().name() + ": come " + shop.name() + " " + waiter.name() + " " + customer.name());
  }
  void OnPlayerShipmentListener(SceneObject& customer) override {
    journal->push_back(gameObject().name() + ": shipped " + customer.name());
  }
};

// The engine is declared before the scene reference because members are initialised in that order
// and the scene is created from the engine. The shop, waiter and customer stay outside the scene
// and serve only as event arguments.
class ObserverManagerTest : public ::testing::Test {
 protected:
  ObserverManagerTest() {
    hub = &scene.AddRoot(std::make_unique<SceneObject>("ObserverManager")).AddComponent<ObserverManager>();
  }
  Recorder& Listener(const std::string& name) {
    auto& r = scene.AddRoot(std::make_unique<SceneObject>(name)).AddComponent<Recorder>();
    r.journal = &journal;
    return r;
  }
  void Publish() {
    hub->NotifyWaiterCustomerCome(shop, waiter, customer);
    hub->NotifyWaiterCustomerShipmentForPlayer(customer);
  }

  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  ObserverManager* hub = nullptr;
  SceneObject shop{"Shop"}, waiter{"Waiter2"}, customer{"Customer"};
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(ObserverManagerTest, EveryListenerHearsEveryEventInRegistrationOrder) {
  Recorder& a = Listener("A");
  Recorder& b = Listener("B");
  // B registers first although A was created first, so the journal tells registration order from
  // creation order.
  hub->RegisterCustomerObserver(b);
  hub->RegisterCustomerObserver(a);
  Publish();
  EXPECT_EQ(journal, (std::vector<std::string>{"B: come Shop Waiter2 Customer", "A: come Shop Waiter2 Customer",
                                               "B: shipped Customer", "A: shipped Customer"}));
}

TEST_F(ObserverManagerTest, RegisteringTwiceKeepsOneEntry) {
  Recorder& a = Listener("A");
  hub->RegisterCustomerObserver(a);
  hub->RegisterCustomerObserver(a);
  EXPECT_EQ(hub->ObserverCount(), 1);
  hub->NotifyWaiterCustomerShipmentForPlayer(customer);
  EXPECT_EQ(journal, std::vector<std::string>{"A: shipped Customer"});
}

TEST_F(ObserverManagerTest, WithoutListenersANotificationDoesNothing) {
  Publish();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(hub->ObserverCount(), 0);
}

TEST_F(ObserverManagerTest, RemovedAndDestroyedListenersHearNothingMore) {
  Recorder& a = Listener("A");
  Recorder& b = Listener("B");
  Recorder& c = Listener("C");
  for (Recorder* r : {&a, &b, &c}) hub->RegisterCustomerObserver(*r);
  hub->RemoveCustomerObserver(a);
  hub->RemoveCustomerObserver(a);  // not registered any more: nothing happens
  // C is destroyed without being removed from the hub first. The frame that follows lets the
  // destruction take effect before the count, which leaves only B.
  c.gameObject().Destroy();
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(hub->ObserverCount(), 1);
  hub->NotifyWaiterCustomerShipmentForPlayer(customer);
  EXPECT_EQ(journal, std::vector<std::string>{"B: shipped Customer"});
}
