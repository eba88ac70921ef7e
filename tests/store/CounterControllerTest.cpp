/*
 * Checks how a counter publishes the places where customers can stand. TwoCounters opens a store
 * with one counter already bought and one on offer, so the tests can compare their lists, buy the
 * second and follow its points into the list and the save record. Claiming a place is done
 * straight on that list, which must keep its order.
 */
#include "store/CounterController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StoreFixture.h"

using namespace storetest;

namespace {

std::vector<std::string> PointNames(const CounterController& c) {
  std::vector<std::string> out;
  for (const auto& [point, customer] : c.Location()) out.push_back(point->name());
  return out;
}

struct TwoCounters : Store {
  TwoCounters() {
    SetUpGame();
    MakeShop();
    Add<AreaController>(*areas, "Hall", BuildingStates::Show, 0);
    bought = &Add<CounterController>(*counters, "Bought", BuildingStates::Show, 0);
    AddPoints(bought->gameObject(), 3);
    offered = &Add<CounterController>(*counters, "Offered", BuildingStates::NeedGold, 80);
    AddPoints(offered->gameObject(), 2);
    Open();
  }
  CounterController *bought, *offered;
};

}  // namespace

TEST(CounterController, ABoughtCounterPublishesItsPointsFreeInChildOrderAtStart) {
  TwoCounters s;
  EXPECT_EQ(PointNames(*s.bought), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(s.bought->Location().FreeCount(), 3);
  EXPECT_EQ(s.offered->Location().Count(), 0);  // customers ignore an offered counter
}

TEST(CounterController, BuyingACounterPublishesItsPointsAndSavesThem) {
  TwoCounters s;
  s.SetBalance(100);
  s.StepOn(*s.offered);
  // The purchase takes 2.6 s whatever the price from 30 gold up, so 3 s also covers the reveal
  // that publishes the points.
  s.RunSeconds(3.0);
  EXPECT_EQ(s.offered->CounterStates(), BuildingStates::Show);
  EXPECT_EQ(PointNames(*s.offered), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(s.gm->GoldCoinNum(), 20);
  const auto saved = s.engine.saveStore().LoadRecord("0", nullptr);
  ASSERT_TRUE(saved.is_object());
  // Index 1 is the counter's position in its group: "Offered" was added second.
  EXPECT_EQ(saved["counterData"][1]["states"], 2);
  EXPECT_EQ(saved["counterData"][1]["requiredCost"], 0);
}

TEST(CounterController, ClaimingAndFreeingAPointKeepsTheEnumerationOrder) {
  TwoCounters s;
  SceneObject& p2 = *s.bought->mode->Find("Points/P2");
  SceneObject customer("Customer");
  // Assigning through the index operator claims a place that is already listed, so the count of
  // free ones falls from 3 to 2.
  s.bought->Location()[p2] = &customer;
  EXPECT_EQ(s.bought->Location().FreeCount(), 2);
  EXPECT_EQ(s.bought->Location().Find(p2)->customer.get(), &customer);
  s.bought->InitData();  // frees every point, adds none twice
  EXPECT_EQ(s.bought->Location().FreeCount(), 3);
  EXPECT_EQ(PointNames(*s.bought), (std::vector<std::string>{"P1", "P2", "P3"}));
  SceneObject stranger("Elsewhere");
  EXPECT_FALSE(s.bought->Location().ContainsKey(stranger));
}

TEST(CounterController, APointLeadsBackToItsCounter) {
  TwoCounters s;
  // The lookup works for a counter that is still on offer, although its list is empty, so it does
  // not depend on published points.
  EXPECT_EQ(CounterController::OfPoint(*s.offered->mode->Find("Points/P2")), s.offered);
  EXPECT_EQ(CounterController::OfPoint(s.offered->gameObject()), nullptr);
}
