/*
 * Checks the customers that a shop places at its counter points when it starts, without any walk
 * from the entrance. ShopController takes a share of the free points and has the customer manager
 * supply one customer for each, which then arrives like a walk-in: waiting, with a kind chosen and
 * a waiter told.
 */
#include "customers/ShopController.h"

#include <gtest/gtest.h>

#include <set>

#include "CustomerFixture.h"
#include "customers/CustomerTally.h"

using namespace customertest;

TEST(ShopController, FillsThreeQuartersOfTheFreePointsEachWithItsOwnCustomer) {
  // Three quarters are rounded down: 1 point gives 0.75, so nobody; 2 give 1.5, so one; 3 give
  // 2.25, so two.
  const struct {
    int points, fixed;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {8, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    CustomerWorld w({.points = c.points, .shopController = true});
    EXPECT_EQ(w.Logged("生成固定顾客"), 1);
    EXPECT_EQ(w.shop->GetComponent<ShopController>()->customerCreateManager.get(), w.creator);
    const auto customers = w.Customers();
    ASSERT_EQ(int(customers.size()), c.fixed);
    EXPECT_EQ(w.engine.Service<CustomerTally>().fixed, c.fixed);
    std::set<SceneObject*> points;
    for (Customer* customer : customers) {
      EXPECT_EQ(customer->CustomerStates(), CustomerStates::WaitingGoods);
      EXPECT_EQ(customer->CommodityType(), CommodityType::PHONE);
      EXPECT_EQ(customer->gameObject().parent(), w.manager);
      ASSERT_TRUE(customer->point);
      points.insert(customer->point.get());
      EXPECT_EQ(w.counterController->Location().Find(*customer->point)->customer.get(), &customer->gameObject());
      const Vec3 spot = customer->point->Find("LightCircle")->transform().position();
      EXPECT_LT(glm::distance(customer->transform().position(), spot), 0.05f);
      // These customers never passed the entrance, yet they need its position for the way out.
      EXPECT_EQ(customer->entrance, kEntrancePos);
    }
    // A set drops duplicates, so a smaller size would mean that two customers share a point.
    EXPECT_EQ(int(points.size()), c.fixed);
    EXPECT_EQ(w.counterController->Location().FreeCount(), c.points - c.fixed);
  }
}

TEST(ShopController, FixedCustomersAreAnnouncedToTheWaitersLikeWalkInOnes) {
  CustomerWorld w({.points = 4, .waiters = 2, .activeWaiters = 2, .shopController = true});
  size_t queued = 0;
  for (int i = 0; i < 2; ++i) queued += w.WaiterAt(i).Customers().size();
  // Four points give three fixed customers, counted over both queues.
  EXPECT_EQ(queued, 3u);
}

TEST(ShopController, WithoutACustomerManagerBesideTheShopsNothingIsPlaced) {
  CustomerWorld w({.points = 4});
  // The manager is found by its name, so it is renamed before the controller is added and starts
  // looking.
  w.manager->SetName("Elsewhere");
  w.shop->AddComponent<ShopController>();
  w.Run(1);  // its start step fails with a content error, logged by the frame loop
  EXPECT_EQ(w.Logged("生成固定顾客"), 0);
  EXPECT_TRUE(w.Customers().empty());
}
