/*
 * Takes customers through a visit to a small simulated shop and checks what each stage leaves
 * behind. The state runs GoShopEntrance, GoCounter, WaitingGoods, CheckTheGoods,
 * LeaveGoShopEntrance, Leave, and ends with the object inactive in the pool; a full shop cuts this
 * short, from GoShopEntrance straight to Leave. Each test builds its own CustomerWorld, takes a
 * customer from WalkIn (starting at the manager) or Seat (already arrived at a point), then lets
 * time pass or calls the step methods directly. Where goods are handed over, the test sets
 * CheckTheGoods itself before it calls ReceiveTheGoods.
 */
#include "customers/Customer.h"

#include <gtest/gtest.h>

#include <map>

#include "CustomerFixture.h"
#include "customers/CustomerTally.h"
#include "platform/Animator.h"
#include "platform/ui/Image.h"

using namespace customertest;

namespace {

// Distance on the ground plane: y is dropped, so a height difference between a customer and a
// marker doesn't count. An offset of (3, 9, 4) gives 5.
float Flat(Vec3 a, Vec3 b) { return glm::length(platform::Vec2{a.x - b.x, a.z - b.z}); }

platform::Collider& EntranceTrigger(const CustomerWorld& w) { return *w.entrance->GetComponent<platform::Collider>(); }

}  // namespace

// --- Entrance and counter points -------------------------------------------------------------------------------------

TEST(Customer, AWalkInCustomerReservesItsPointAtTheEntranceAndSettlesThere) {
  CustomerWorld w({.points = 1});
  Customer& c = w.WalkIn();
  EXPECT_EQ(c.CustomerStates(), CustomerStates::GoShopEntrance);
  EXPECT_EQ(c.CommodityType(), CommodityType::NONE);
  EXPECT_EQ(c.gameObject().parent(), w.manager);
  EXPECT_LT(Flat(c.transform().position(), kManagerPos), 0.01f);

  // The time is a limit, not a wait: the run stops as soon as the state changes, so the checks
  // below see the customer at the moment of its decision.
  ASSERT_TRUE(w.RunUntil(6.f, [&] { return c.CustomerStates() != CustomerStates::GoShopEntrance; }));
  EXPECT_EQ(c.CustomerStates(), CustomerStates::GoCounter);
  EXPECT_LT(Flat(c.transform().position(), kEntrancePos), 1.5f);  // decided at the entrance, not at the point
  // The point is already held while the customer still stands at the door. The reservation has to
  // come before the walk, or a second customer could choose the same point in the meantime.
  EXPECT_EQ(w.Holder(0), &c.gameObject());

  ASSERT_TRUE(w.RunUntil(8.f, [&] { return c.CustomerStates() == CustomerStates::WaitingGoods; }));
  // The place to stand is the point's "LightCircle" child, so the distance is measured to that
  // child and not to the point object itself.
  const Vec3 spot = w.Point(0).Find("LightCircle")->transform().position();
  EXPECT_LT(Flat(c.transform().position(), spot), 0.2f);
  // The kind is NONE until the customer arrives; the choice, the bubble with its icon and the
  // "Browse" animation belong to the arrival at the point.
  EXPECT_EQ(c.CommodityType(), CommodityType::PHONE);
  EXPECT_TRUE(c.need->activeSelf());
  EXPECT_EQ(c.icon->sprite, "icon_phone");
  EXPECT_TRUE(c.anim->GetBool("Browse"));

  w.RunSeconds(0.5f);  // the turn toward the counter has ended
  const Vec3 facing = c.transform().forward();
  EXPECT_NEAR(facing.z, 1.f, 0.02f);  // the counter lies to the north of its points
  EXPECT_FALSE(c.anim->GetBool("Move"));
}

TEST(Customer, TwoCustomersAtTheEntranceOneAfterTheOtherNeverShareAPoint) {
  CustomerWorld w({.points = 2});
  // Repeating the round also shows that points given back can be reserved again by customers
  // spawned later.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Customer& a = w.WalkIn();
    Customer& b = w.WalkIn();
    // Calling the arrival step directly leaves no frame between the two choices, so the second
    // customer must see the first one's reservation at once.
    a.CustomerArriveShopEntrance();
    b.CustomerArriveShopEntrance();
    ASSERT_TRUE(a.point && b.point);
    EXPECT_NE(a.point.get(), b.point.get());
    EXPECT_EQ(w.counterController->Location().FreeCount(), 0);
    for (Customer* c : {&a, &b}) {
      EXPECT_EQ(c->CustomerStates(), CustomerStates::GoCounter);
      // The link is kept on both sides: the customer knows its point, and the entry found for that
      // point names the customer. Both have to agree.
      EXPECT_EQ(w.counterController->Location().Find(*c->point)->customer.get(), &c->gameObject());
    }
    for (Customer* c : {&a, &b}) {  // give the points back for the next round
      w.counterController->Location()[*c->point].Reset();
      ObjectPool::Instance().Unspawn(&c->gameObject());
    }
  }
}

TEST(Customer, AFullShopTurnsTheCustomerBackToThePoolWithoutAChoice) {
  CustomerWorld w({.points = 1});
  // The seated customer takes the shop's single point, so the one walking in finds none free.
  Customer& seated = w.Seat(0);
  Customer& c = w.WalkIn();
  ASSERT_TRUE(w.RunUntil(6.f, [&] { return c.CustomerStates() != CustomerStates::GoShopEntrance; }));
  // The customer is still at the entrance, so it skips LeaveGoShopEntrance, the state for walking
  // back to the door from a counter, and heads home directly.
  EXPECT_EQ(c.CustomerStates(), CustomerStates::Leave);
  EXPECT_FALSE(c.point);
  EXPECT_EQ(w.Holder(0), &seated.gameObject());
  EXPECT_EQ(w.engine.Service<CustomerTally>().turnedAway, 1);

  ASSERT_TRUE(w.RunUntil(6.f, [&] { return !c.gameObject().activeSelf(); }));
  EXPECT_LT(Flat(c.transform().position(), kManagerPos), 1.f);
  EXPECT_EQ(c.CommodityType(), CommodityType::NONE);
  EXPECT_EQ(ObjectPool::Instance().ActiveCount("Customer1"), 1u);  // only the seated one
}

TEST(Customer, ReachingTheEntranceWithoutTouchingItsTriggerCountsAsPassingIt) {
  // At a crowded door the navigation lets a customer stop among those gathered there, short of the trigger.
  CustomerWorld w({.points = 1});
  // With the collider off no trigger event can start the next stage, so the change of state has to
  // come from the customer noticing that it has reached its destination.
  EntranceTrigger(w).SetEnabled(false);
  Customer& c = w.WalkIn();
  ASSERT_TRUE(w.RunUntil(8.f, [&] { return c.CustomerStates() != CustomerStates::GoShopEntrance; }));
  EXPECT_EQ(c.CustomerStates(), CustomerStates::GoCounter);
  EXPECT_EQ(w.Holder(0), &c.gameObject());
  ASSERT_TRUE(w.RunUntil(8.f, [&] { return c.CustomerStates() == CustomerStates::WaitingGoods; }));

  // Seat is not used here, since the whole visit has to work without the trigger: the way out
  // passes the same entrance with its collider still off.
  c.SetCustomerStates(CustomerStates::CheckTheGoods);
  c.ReceiveTheGoods();
  ASSERT_TRUE(w.RunUntil(12.f, [&] { return !c.gameObject().activeSelf(); }));  // paid, left, went home
  EXPECT_LT(Flat(c.transform().position(), kManagerPos), 1.f);
}

TEST(Customer, TheEntranceMattersOnlyOnTheWayInAndOnTheWayOut) {
  // Two of the six states react to the entrance: GoShopEntrance moves on to GoCounter, and
  // LeaveGoShopEntrance to Leave. The other rows must come out unchanged, for instance when a
  // customer on its way to a counter brushes the trigger again.
  const struct {
    CustomerStates before, after;
  } cases[] = {
      {CustomerStates::GoShopEntrance, CustomerStates::GoCounter},
      {CustomerStates::GoCounter, CustomerStates::GoCounter},
      {CustomerStates::WaitingGoods, CustomerStates::WaitingGoods},
      {CustomerStates::CheckTheGoods, CustomerStates::CheckTheGoods},
      {CustomerStates::LeaveGoShopEntrance, CustomerStates::Leave},
      {CustomerStates::Leave, CustomerStates::Leave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.before));
    CustomerWorld w({.points = 1});
    Customer& customer = w.WalkIn();
    customer.SetCustomerStates(c.before);
    customer.OnTriggerEnter(EntranceTrigger(w));
    EXPECT_EQ(customer.CustomerStates(), c.after);
    // A point is reserved in the first row alone. The other states are set by hand without a
    // reservation, so a holder there would mean that the trigger had made one.
    EXPECT_EQ(w.Holder(0) != nullptr, c.before == CustomerStates::GoShopEntrance);
  }
}

TEST(Customer, TriggersWithOtherTagsAndACustomerWithoutShopAreIgnored) {
  CustomerWorld w({.points = 1});
  Customer& c = w.WalkIn();
  // It is the same collider as before with another tag, so the tag alone decides whether the event
  // counts.
  w.entrance->SetTag("Untagged");
  c.OnTriggerEnter(EntranceTrigger(w));
  EXPECT_EQ(c.CustomerStates(), CustomerStates::GoShopEntrance);
  // With the shop reference cleared, the arrival step must return before it reserves a point or
  // changes the state; a later visit to the door could otherwise find a point held for nothing.
  c.shop.Reset();
  c.CustomerArriveShopEntrance();
  EXPECT_EQ(c.CustomerStates(), CustomerStates::GoShopEntrance);
  EXPECT_EQ(w.Holder(0), nullptr);
}

// --- Choosing ----------------------------------------------------------------------------------------------------------

TEST(Customer, ChoosesAmongActiveProductCountersWeightedByHowManyOfferTheKind) {
  CustomerWorld w({.points = 1,
                   .products = {{CommodityType::PHONE, true},
                                {CommodityType::LAPTOP, true},
                                {CommodityType::MONITOR, false},
                                {CommodityType::PHONE, true}}});
  std::map<CommodityType, int> picks;
  const int n = 3000;
  Customer& c = w.Seat(0);
  for (int i = 0; i < n; ++i) {
    // Each call draws a kind anew for the same seated customer, which gives many samples without
    // walking or spawning.
    c.ArrivalCounter(w.Point(0), *w.shop, kEntrancePos);
    ++picks[c.CommodityType()];
  }
  EXPECT_EQ(picks[CommodityType::MONITOR], 0);
  EXPECT_EQ(picks[CommodityType::PHONE] + picks[CommodityType::LAPTOP], n);
  // Two of the three active counters offer phones, hence 2/3; an even choice between the two kinds
  // would give 1/2 and fail. The share over 3000 draws has a standard deviation of about 0.0086,
  // so 0.03 leaves room for some three and a half of them.
  EXPECT_NEAR(double(picks[CommodityType::PHONE]) / n, 2.0 / 3.0, 0.03);
}

TEST(Customer, AShopWithNoActiveProductCounterSendsTheCustomerAwayEmptyHanded) {
  // The active waiter is there so that the empty queue checked below means something: somebody
  // could have been called.
  CustomerWorld w({.points = 1, .products = {{CommodityType::PHONE, false}}, .waiters = 1, .activeWaiters = 1});
  Customer& c = w.Seat(0);
  // Seat runs the arrival, and the arrival itself ends in leaving. The point is free again
  // immediately, not once the customer has gone.
  EXPECT_EQ(c.CustomerStates(), CustomerStates::LeaveGoShopEntrance);
  EXPECT_EQ(c.CommodityType(), CommodityType::NONE);
  EXPECT_EQ(w.Holder(0), nullptr);
  EXPECT_FALSE(c.need->activeSelf());
  EXPECT_TRUE(w.WaiterAt(0).Customers().empty());  // nobody is asked to serve it
  EXPECT_EQ(w.engine.Service<CustomerTally>().leftEmptyHanded, 1);

  ASSERT_TRUE(w.RunUntil(10.f, [&] { return !c.gameObject().activeSelf(); }));  // out through the entrance
  EXPECT_LT(Flat(c.transform().position(), kManagerPos), 1.f);
}

// --- Waiters -------------------------------------------------------------------------------------------------------

TEST(Customer, TheLeastBusyActiveWaiterServesTheEarliestAmongEqualsAndAnIdleOneAtOnce) {
  // The shortest queue among active waiters wins, and a tie goes to the lower index: {2, 0, 0}
  // gives 1. In {-1, 3, 2} the inactive waiter is passed over and 2 wins. If all are inactive, as
  // in {-1, -1}, the answer falls back to waiter 0 rather than null.
  const struct {
    const char* name;
    std::vector<int> queues;  ///< queue lengths; -1: inactive waiter
    int chosen;
  } cases[] = {
      {"two and one", {2, 1}, 1},
      {"one and one", {1, 1}, 0},
      {"idle in the middle", {2, 0, 0}, 1},
      {"inactive idle is skipped", {-1, 3, 2}, 2},
      {"nobody hired", {-1, -1}, 0},
      {"one hired", {-1, 4}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = int(c.queues.size());
    CustomerWorld w({.points = 1, .waiters = count, .activeWaiters = count});
    Customer& customer = w.Seat(0);
    for (int i = 0; i < count; ++i) {
      Waiter& waiter = w.WaiterAt(i);
      // Seating the customer has already put it in some waiter's queue, so the queues are emptied
      // before they get the lengths of the table.
      waiter.Customers().clear();
      for (int k = 0; k < c.queues[size_t(i)]; ++k) waiter.Customers().emplace_back(&w.Point(0));
      waiter.gameObject().SetActive(c.queues[size_t(i)] >= 0);
    }
    EXPECT_EQ(customer.GetWaiterForServeCustomerMin(), &w.WaiterAt(c.chosen).gameObject());
  }
}

TEST(Customer, ArrivingAtItsPointAnnouncesTheCustomerToTheChosenWaiter) {
  // The first customer meets queues of 0 and 0 and goes to waiter 0; the second meets 1 and 0 and
  // goes to waiter 1. The order of the two Seat calls therefore matters.
  CustomerWorld w({.points = 2, .waiters = 2, .activeWaiters = 2});
  Customer& first = w.Seat(0);
  Customer& second = w.Seat(1);
  ASSERT_EQ(w.WaiterAt(0).Customers().size(), 1u);
  EXPECT_EQ(w.WaiterAt(0).Customers()[0].get(), &first.gameObject());
  ASSERT_EQ(w.WaiterAt(1).Customers().size(), 1u);
  EXPECT_EQ(w.WaiterAt(1).Customers()[0].get(), &second.gameObject());
}

TEST(Customer, AShopWithoutWaitersStillServesThePlayersWay) {
  CustomerWorld w({.points = 1});
  Customer& c = w.Seat(0);
  // Null means that the shop has no waiters at all, unlike the case of inactive ones, where the
  // first is returned. Callers have to handle both, and the arrival must still finish.
  EXPECT_EQ(c.GetWaiterForServeCustomerMin(), nullptr);
  EXPECT_EQ(c.CustomerStates(), CustomerStates::WaitingGoods);
  EXPECT_EQ(c.CommodityType(), CommodityType::PHONE);
}

// --- Paying and leaving --------------------------------------------------------------------------------------------

TEST(Customer, TheCheckRingFillsForOnePointEightSecondsThenTheCustomerPaysAndLeaves) {
  CustomerWorld w({.points = 1});
  Customer& c = w.Seat(0);
  w.Run(2);
  c.SetCustomerStates(CustomerStates::CheckTheGoods);
  c.ReceiveTheGoods();
  EXPECT_TRUE(c.progress->gameObject().activeSelf());
  EXPECT_EQ(c.progress->fillAmount(), 0.f);
  // The bubble's animation is stopped and its scale put back to 1, so the bubble doesn't stay
  // frozen at whatever size it had reached.
  EXPECT_FALSE(c.needTweener.IsPlaying());
  EXPECT_EQ(c.need->transform().localScale(), Vec3(1.f));

  // 0.9 of 1.8 seconds is half the ring. The next run brings the total to 1.75, just short of the
  // end, where nothing may have been paid or released yet.
  w.RunSeconds(0.9f);
  EXPECT_NEAR(c.progress->fillAmount(), 0.5f, 0.03f);
  w.RunSeconds(0.85f);
  EXPECT_TRUE(w.Piles().empty());
  EXPECT_EQ(c.CustomerStates(), CustomerStates::CheckTheGoods);
  EXPECT_EQ(w.Holder(0), &c.gameObject());

  // The total is now 1.85 seconds, past the end of the ring. Paying, hiding the bubble, freeing
  // the point and turning to leave all happen on that one completion.
  w.RunSeconds(0.1f);
  ASSERT_EQ(w.Piles().size(), 4u);
  int paid = 0;
  for (SceneObject* pile : w.Piles()) paid += pile->GetComponent<Price>()->price;
  EXPECT_EQ(paid, 10);  // the phone's unit price
  EXPECT_FALSE(c.progress->gameObject().activeSelf());
  EXPECT_FALSE(c.need->activeSelf());
  // The animation runs again although the bubble is hidden, which leaves it ready for the
  // customer's next use from the pool.
  EXPECT_TRUE(c.needTweener.IsPlaying());
  EXPECT_FALSE(c.anim->GetBool("Browse"));
  EXPECT_EQ(w.Holder(0), nullptr);
  EXPECT_EQ(c.CustomerStates(), CustomerStates::LeaveGoShopEntrance);
  EXPECT_EQ(w.engine.Service<CustomerTally>().served, 1);

  ASSERT_TRUE(w.RunUntil(6.f, [&] { return c.CustomerStates() == CustomerStates::Leave; }));
  EXPECT_LT(Flat(c.transform().position(), kEntrancePos), 1.5f);
  ASSERT_TRUE(w.RunUntil(6.f, [&] { return !c.gameObject().activeSelf(); }));
  EXPECT_LT(Flat(c.transform().position(), kManagerPos), 1.f);
}

TEST(Customer, APaymentIsFourPilesWithTheRemainderOnTheLast) {
  // The first three piles get price / 4 in whole numbers and the last gets what remains: 81 gives
  // 20, 20, 20 and 81 - 60 = 21. Below 4 the first three are 0, and a price of 0 still makes four
  // piles. The sum is the price in each row.
  const struct {
    int price;
    std::vector<int> piles;
  } cases[] = {{10, {2, 2, 2, 4}}, {3, {0, 0, 0, 3}}, {0, {0, 0, 0, 0}}, {16, {4, 4, 4, 4}}, {81, {20, 20, 20, 21}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    CustomerWorld w({.points = 1});
    Customer& customer = w.Seat(0);
    customer.CreateDropMoney(c.price);
    const auto piles = w.Piles();
    ASSERT_EQ(piles.size(), 4u);
    // Piles are compared by index, so this relies on Piles() listing the one with the remainder
    // last.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(piles[i]->GetComponent<Price>()->price, c.piles[i]);
  }
}

TEST(Customer, PilesFlyAsAirMoneyAndLandAsGroundMoneyAroundTheCustomer) {
  CustomerWorld w({.points = 1});
  Customer& c = w.Seat(0);
  c.CreateDropMoney(20);
  for (SceneObject* pile : w.Piles()) {
    EXPECT_EQ(pile->tag(), "AirMoney");
    // While a pile flies its animator is off; it is switched on at landing, together with the
    // change of tag.
    EXPECT_FALSE(pile->GetComponent<platform::Animator>()->enabled());
    EXPECT_NEAR(pile->transform().position().y, c.transform().position().y + 1.f, 1e-4f);
  }
  // The flight ends between 0.25 and 0.35 seconds: the tags are checked once shortly before and
  // once shortly after landing.
  w.RunSeconds(0.25f);
  for (SceneObject* pile : w.Piles()) EXPECT_EQ(pile->tag(), "AirMoney");
  w.RunSeconds(0.1f);
  for (SceneObject* pile : w.Piles()) {
    EXPECT_EQ(pile->tag(), "GroundMoney");
    EXPECT_TRUE(pile->GetComponent<platform::Animator>()->enabled());
    EXPECT_EQ(pile->GetComponent<platform::Animator>()->currentStateName(), "Money");
    const Vec3 d = pile->transform().position() - c.transform().position();
    // The limit holds for x and z separately, so piles land in a square, not a circle; one in a
    // corner may lie almost 5 units away. The small addition absorbs float rounding.
    EXPECT_LE(std::abs(d.x), 3.5f + 1e-4f);
    EXPECT_LE(std::abs(d.z), 3.5f + 1e-4f);
  }
}

TEST(Customer, AKindMissingFromTheCatalogueLogsTheLookupAndPaysNothingButTheCustomerStillLeaves) {
  WarehouseData phonesOnly = Catalogue();
  // The customer still asks for a phone, because its choice comes from the product counters. The
  // gap shows up later, when the price is looked up at payment.
  phonesOnly.commodityData.erase(phonesOnly.commodityData.begin());  // no phone entry
  CustomerWorld w({.points = 1, .catalogue = phonesOnly});
  Customer& c = w.Seat(0);
  c.SetCustomerStates(CustomerStates::CheckTheGoods);
  c.ReceiveTheGoods();
  w.RunSeconds(1.85f);
  EXPECT_EQ(w.Logged("未查询到该商品的价格"), 1);
  // A failed lookup counts as a price of 0 and takes the normal path, so there are four piles of
  // 0. Stopping at the error would leave the point occupied for good.
  ASSERT_EQ(w.Piles().size(), 4u);
  for (SceneObject* pile : w.Piles()) EXPECT_EQ(pile->GetComponent<Price>()->price, 0);
  EXPECT_EQ(c.CustomerStates(), CustomerStates::LeaveGoShopEntrance);
  EXPECT_EQ(w.Holder(0), nullptr);
}

TEST(Customer, AReusedCustomerStartsOverWithItsBubbleAndRingHidden) {
  CustomerWorld w({.points = 1});
  Customer& first = w.Seat(0);
  first.SetCustomerStates(CustomerStates::CheckTheGoods);
  first.ReceiveTheGoods();
  ASSERT_TRUE(w.RunUntil(15.f, [&] { return !first.gameObject().activeSelf(); }));
  Customer& again = w.WalkIn();
  EXPECT_EQ(&again, &first);  // the pool hands the same object out again
  // The object last stood in Leave with a kind chosen, so spawning has to reset the state, the
  // kind and the visible parts; otherwise it would begin its new visit by leaving.
  EXPECT_EQ(again.CustomerStates(), CustomerStates::GoShopEntrance);
  EXPECT_EQ(again.CommodityType(), CommodityType::NONE);
  EXPECT_FALSE(again.need->activeSelf());
  EXPECT_FALSE(again.progress->gameObject().activeSelf());
  EXPECT_TRUE(again.needTweener.IsPlaying());
  EXPECT_LT(Flat(again.transform().position(), kManagerPos), 0.01f);
  ASSERT_TRUE(w.RunUntil(15.f, [&] { return again.CustomerStates() == CustomerStates::WaitingGoods; }));
}

TEST(Customer, TheOverheadCanvasFacesTheMainCamera) {
  CustomerWorld w({.points = 1});
  Customer& c = w.Seat(0);
  w.RunSeconds(0.5f);
  const platform::Quat canvas = c.canvas->transform().rotation();
  const platform::Quat camera = w.camera->transform().rotation();
  // A quaternion and its negative describe the same rotation, hence the absolute value. 1 means
  // equal, and 0.9999 allows a difference of about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(canvas, camera)), 0.9999f);
}
