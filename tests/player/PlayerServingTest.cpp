/*
 * Checks how carried products reach waiting customers: the scan in FoundCustomer, the product's
 * flight, the closing of the gap in the stack, and the payment that follows. A test stacks
 * products with Carry and seats customers with Waiting, then either calls FoundCustomer directly
 * or steps frames with w.Run so that the shop keeper's own update does the scan. What the scan
 * decides shows right after the call, while landing, sliding and paying need simulated time. Both
 * ways work on the same commodityList, whose order is the order of the stack.
 */
#include <gtest/gtest.h>

#include "customers/CustomerFixture.h"
#include "player/Commodity.h"
#include "player/Player.h"
#include "player/PlayerFixture.h"

using namespace customertest;

namespace {

/// The customer world with the shop keeper standing in front of the counter points (within reach of all three).
class PlayerServingTest : public ::testing::Test {
 protected:
  PlayerServingTest() {
    player = w.scene->AddRoot(fixture::MakePlayer({0.f, 0.f, 1.4f})).GetComponent<Player>();
    player->serveRadius = 2.5f;
    // MakePlayer sets a money reach of 2; zero keeps the shop keeper from gathering the piles that
    // a served customer pays, which the last test counts.
    player->checkMoneyRadius = 0.f;
    w.Run(1);
  }

  /// A product of `kind` from the pool put on top of the stack, resting at its place.
  SceneObject& Carry(CommodityType kind) {
    const char* names[] = {"Phone", "Ipad", "Laptop", "Monitor", "Sdgtv"};
    // Kinds count from 1, so LAPTOP, the third, picks names[2]. The names must stay in the order
    // of the kinds.
    const char* name = names[int(kind) - 1];
    SceneObject& product = *ObjectPool::Instance().Spawn(&w.engine.content.Template(name), name, player->Content());
    // GetCommodityHeight also appends the product to commodityList, so it must be called once per
    // product and in stacking order.
    product.transform().SetLocalPosition({0.f, player->GetCommodityHeight(product), 0.f});
    player->SetServeStates(true);
    return product;
  }
  /// A customer seated at point `index` that wants `kind`.
  Customer& Waiting(int index, CommodityType kind) {
    Customer& c = w.Seat(index);
    // The kind is set after seating, so the test's choice replaces whatever the customer had.
    c.commodityType = kind;
    return c;
  }
  float LocalY(const SceneObject& o) const { return o.transform().localPosition().y; }

  CustomerWorld w{{.points = 3, .waiters = 1, .activeWaiters = 1}};
  Player* player = nullptr;
};

}  // namespace

TEST_F(PlayerServingTest, TheCustomerGetsTheProductOfItsKindAndTheOneAboveDropsIntoTheGap) {
  SceneObject& laptop = Carry(CommodityType::LAPTOP);
  SceneObject& phone = Carry(CommodityType::PHONE);
  const float bottom = LocalY(laptop);
  Customer& c = Waiting(0, CommodityType::LAPTOP);
  ASSERT_EQ(w.WaiterAt(0).Customers().size(), 1u);

  player->FoundCustomer();
  EXPECT_EQ(c.CustomerStates(), CustomerStates::CheckTheGoods);
  // The product leaves the plate for the world's content at once, before its flight ends, so it no
  // longer moves with the shop keeper.
  EXPECT_EQ(laptop.parent(), w.content);
  ASSERT_EQ(player->commodityList.size(), 1u);
  EXPECT_EQ(player->commodityList[0].get(), &phone);
  EXPECT_TRUE(w.WaiterAt(0).Customers().empty());  // the waiter was told and dropped it
  EXPECT_TRUE(player->isServe);

  // 0.16 s is just enough for the 0.15 s slide of the upper product but not for the laptop's
  // flight, which is over by 0.36 s.
  w.RunSeconds(0.16f);
  EXPECT_NEAR(LocalY(phone), bottom, 1e-4f);
  EXPECT_TRUE(laptop.activeSelf());  // still in the air
  w.RunSeconds(0.2f);
  EXPECT_FALSE(laptop.activeSelf());  // landed and back in the pool
  EXPECT_TRUE(c.progress->gameObject().activeSelf());
}

TEST_F(PlayerServingTest, SeveralWaitingCustomersAreServedInOneFrame) {
  Carry(CommodityType::LAPTOP);
  Carry(CommodityType::LAPTOP);
  Customer& a = Waiting(0, CommodityType::LAPTOP);
  Customer& b = Waiting(1, CommodityType::LAPTOP);
  // A single call with no frame in between must serve both, so the scan goes on after a delivery.
  player->FoundCustomer();
  EXPECT_EQ(a.CustomerStates(), CustomerStates::CheckTheGoods);
  EXPECT_EQ(b.CustomerStates(), CustomerStates::CheckTheGoods);
  EXPECT_TRUE(player->commodityList.empty());
}

TEST_F(PlayerServingTest, ACustomerThatIsNotWaitingStopsTheScanForThisFrame) {
  Carry(CommodityType::PHONE);
  Carry(CommodityType::PHONE);
  Customer& first = Waiting(0, CommodityType::PHONE);  // found first: its collider registered first
  Customer& second = Waiting(1, CommodityType::PHONE);
  // The first customer is no longer in WaitingGoods, which ends the scan before it reaches the
  // second, although a phone is at hand for it.
  first.SetCustomerStates(CustomerStates::GoCounter);
  player->FoundCustomer();
  EXPECT_EQ(second.CustomerStates(), CustomerStates::WaitingGoods);
  EXPECT_EQ(player->commodityList.size(), 2u);

  first.SetCustomerStates(CustomerStates::WaitingGoods);
  second.SetCustomerStates(CustomerStates::GoCounter);
  player->FoundCustomer();  // the waiting one comes first now, so it is served before the scan stops
  EXPECT_EQ(first.CustomerStates(), CustomerStates::CheckTheGoods);
  EXPECT_EQ(player->commodityList.size(), 1u);
}

// A customer of the wrong kind is skipped, whereas one in the wrong state ends the scan.
TEST_F(PlayerServingTest, ACustomerWantingSomethingElseKeepsWaitingAndTheScanGoesOn) {
  Carry(CommodityType::PHONE);
  Customer& wantsLaptop = Waiting(0, CommodityType::LAPTOP);
  Customer& wantsPhone = Waiting(1, CommodityType::PHONE);
  player->FoundCustomer();
  EXPECT_EQ(wantsLaptop.CustomerStates(), CustomerStates::WaitingGoods);
  EXPECT_EQ(wantsPhone.CustomerStates(), CustomerStates::CheckTheGoods);
}

TEST_F(PlayerServingTest, DeliveringTheLastProductHidesThePlateAndEndsTheCarryAnimation) {
  Carry(CommodityType::PHONE);
  Waiting(0, CommodityType::PHONE);
  w.Run(1);  // served by the shop keeper's own step
  EXPECT_TRUE(player->commodityList.empty());
  EXPECT_FALSE(player->isServe);
  EXPECT_FALSE(player->Content()->activeSelf());
  // The plate and isServe change within the serving frame; the animator's bool is given one more
  // frame to follow.
  w.Run(1);
  EXPECT_FALSE(player->anim->GetBool("Serve"));
}

TEST_F(PlayerServingTest, CustomersOutOfReachOrWithoutTheirKindAreLeftAlone) {
  Customer& c = Waiting(0, CommodityType::PHONE);
  player->FoundCustomer();  // nothing carried
  EXPECT_EQ(c.CustomerStates(), CustomerStates::WaitingGoods);
  Carry(CommodityType::PHONE);
  // The shop keeper moves 5.4 m, so a point that was within the 2.5 m reach is now at least 2.9 m
  // away.
  player->transform().SetPosition({0.f, 0.f, -4.f});
  w.Run(2);
  EXPECT_EQ(c.CustomerStates(), CustomerStates::WaitingGoods);
  EXPECT_EQ(player->commodityList.size(), 1u);
}

TEST_F(PlayerServingTest, AServedCustomerPaysAndLeavesOnceTheRingIsFull) {
  Carry(CommodityType::PHONE);
  Customer& c = Waiting(0, CommodityType::PHONE);
  w.Run(1);
  // The 2.2 s in total outlast both the product's landing and the filling of the ring.
  w.RunSeconds(0.35f + 1.8f + 0.05f);
  EXPECT_EQ(c.CustomerStates(), CustomerStates::LeaveGoShopEntrance);
  EXPECT_EQ(w.Piles().size(), 4u);
  // A null holder means that the leaving customer has given up its counter point.
  EXPECT_EQ(w.Holder(0), nullptr);
}
