/*
 * Runs waiters through simulated frames in a small shop and checks whom they serve, where they
 * stand and what they carry. Each test builds its own shop, and seating a customer or letting the
 * player serve one changes the waiter's queue and state at once, while walking, flying products
 * and payment need frames to pass. A full round goes Inquiry, TakeCargo, TakeCargoIng,
 * DeliverGoods, then Wait or the next customer's Inquiry. Two parameterized suites interrupt that
 * round by serving the front customer early, one with the waiter empty-handed and one with a phone
 * already taken. Counts of logged messages show which branch the waiter took.
 */
#include "staff/Waiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Animator.h"
#include "platform/ContentError.h"
#include "platform/nav/NavVolumes.h"
#include "staff/WaiterFixture.h"

using platform::SceneObject;
using stafftest::kHome;
using stafftest::WaiterShop;
using W = WaiterStates;

namespace {

TEST(Waiter, CreationRecordsTheHomePoseAndRegistersWithTheHub) {
  // Two waiters are created but only one is active, so the observer count below tells registration
  // on activation apart from registration on mere existence.
  WaiterShop shop(2, 1);
  const Waiter& w = shop.waiter();
  EXPECT_EQ(w.waiterStates, W::Wait);
  EXPECT_FLOAT_EQ(w.normalPos.x, kHome.x);
  EXPECT_FLOAT_EQ(w.normalPos.z, kHome.z);
  EXPECT_EQ(shop.Logged("服务员初始化"), 1);
  EXPECT_EQ(ObserverManager::Instance()->ObserverCount(), 1);  // the inactive second waiter never registered
  EXPECT_EQ(w.commoditys.get(), shop.shop->Find("Commoditys"));
  EXPECT_FALSE(w.commodityContent->activeSelf());
}

TEST(Waiter, ServesACustomerFromInquiryToPayment) {
  WaiterShop shop;
  Customer& customer = shop.Seat(0, CommodityType::PHONE);
  // No frame has run since the customer was seated: joining the queue and entering Inquiry both
  // happen inside the announcement itself.
  EXPECT_EQ(shop.waiter().Customers().size(), 1u);
  EXPECT_EQ(shop.waiter().waiterStates, W::Inquiry);

  // The run stops as soon as the customer holds this state, which is early enough to catch the
  // product still in the air on the next line.
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return customer.CustomerStates() == CustomerStates::CheckTheGoods; }));
  EXPECT_EQ(shop.ProductsOut("Phone"), 1u);  // flying to the customer
  ASSERT_TRUE(shop.RunUntil(5.f, [&] { return customer.CustomerStates() == CustomerStates::LeaveGoShopEntrance; }));
  EXPECT_EQ(shop.MoneyOut(), shop.UnitPrice(CommodityType::PHONE));
  EXPECT_EQ(shop.ProductsOut("Phone"), 0u);  // back in the pool once it landed
  // The exact list also rules out repeated or extra states. It starts at Inquiry, so the Wait the
  // waiter was created in is not part of it, and the final Wait marks the empty queue.
  EXPECT_EQ(shop.states(), (std::vector<W>{W::Inquiry, W::TakeCargo, W::TakeCargoIng, W::DeliverGoods, W::Wait}));
  EXPECT_TRUE(shop.waiter().Customers().empty());
  EXPECT_FALSE(shop.waiter().isServing);
  EXPECT_FALSE(shop.waiter().isServe);
  EXPECT_FALSE(shop.waiter().commodityContent->activeSelf());
}

TEST(Waiter, TakesTheProductStandingOnTheCounterSpotAndShowsTheTray) {
  WaiterShop shop;
  shop.Seat(0, CommodityType::LAPTOP);
  ASSERT_TRUE(shop.RunUntilState(20.f, W::TakeCargoIng));
  // Measured when the state is first seen, so it shows how close the waiter came before taking the
  // product; the extra 0.01 m only absorbs rounding.
  EXPECT_LE(shop.DistanceTo(shop.LightCircleOf(CommodityType::LAPTOP)), Waiter::TakeCargoDistance + 0.01f);
  EXPECT_TRUE(shop.waiter().isServe);
  EXPECT_TRUE(shop.waiter().commodityContent->activeSelf());
  ASSERT_EQ(shop.waiter().commodityList.size(), 1u);
  EXPECT_EQ(shop.waiter().commodityList.front()->parent(), shop.waiter().commodityContent.get());
  // The product lands 0.2 s later and the waiter sets off.
  shop.RunSeconds(0.25f);
  EXPECT_EQ(shop.waiter().waiterStates, W::DeliverGoods);
}

// Both sent to the phone counter at once: each stands on a spot of its own, neither waits for the other to move.
TEST(Waiter, TwoWaitersAtOneCounterEachTakeFromTheirOwnSpot) {
  WaiterShop shop(2, 2);
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  Customer& second = shop.Seat(2, CommodityType::PHONE);
  ASSERT_EQ(shop.waiters[0]->Customers().size(), 1u);
  ASSERT_EQ(shop.waiters[1]->Customers().size(), 1u);
  // The far-off start value exposes a waiter that was never seen taking cargo. If one entry stays
  // at 1e6, the distance is far above the 3 m limit below; if both stay there, it is 0 and fails
  // the lower limit of 0.7 m.
  std::vector<platform::Vec3> takenAt(2, platform::Vec3(1e6f));
  const bool bothServed = shop.RunUntil(30.f, [&] {
    // This runs as part of the stop condition, so positions are sampled while the shop is running.
    // A later sample overwrites an earlier one, leaving the last spot seen in TakeCargoIng.
    for (size_t i = 0; i < 2; ++i)
      if (shop.waiters[i]->waiterStates == W::TakeCargoIng) takenAt[i] = shop.waiters[i]->transform().position();
    return first.CustomerStates() == CustomerStates::LeaveGoShopEntrance &&
           second.CustomerStates() == CustomerStates::LeaveGoShopEntrance;
  });
  ASSERT_TRUE(bothServed);
  const float apart = glm::length(takenAt[0] - takenAt[1]);
  EXPECT_GT(apart, 2.f * 0.35f);  // two waiter radii: they never stood on one spot
  EXPECT_LT(apart, 3.f);
}

// Two customers seated a metre apart at a counter, the waiter in the pocket between them and the counter's front:
// neither side nor the gap between them has room for him, and they wait for him, so he walks through them.
TEST(Waiter, BoxedInBetweenSeatedCustomersAndTheCounterGetsOutToFetch) {
  WaiterShop shop;
  auto front = std::make_unique<SceneObject>("CounterFront");
  front->transform().SetPosition({-0.5f, 0.5f, 1.2f});
  // The depth of 0.74 around z = 1.2 puts the front face at 1.2 - 0.37 = 0.83, so the walkable
  // edge lies 0.30 m in front of it. In x the block spans -3 to 2, wide enough to close off the
  // pocket behind the customers.
  front->AddComponent<platform::NavObstacle>().size = {5.f, 1.f, 0.74f};  // its walkable edge runs along z = 0.53
  shop.scene->AddRoot(std::move(front));
  shop.Run(1);
  // The waiter is placed exactly on the walkable edge before anyone is seated, so the customers
  // close the pocket around him. A failed warp ends the test, since the rest would then prove
  // nothing about being boxed in.
  ASSERT_TRUE(shop.waiter().ai->Warp({-0.5f, 0.f, 0.53f}));
  Customer& first = shop.Seat(0, CommodityType::LAPTOP);
  Customer& second = shop.Seat(1, CommodityType::LAPTOP);
  // Copies of the positions, not references, so the checks at the end compare against where the
  // customers sat before the waiter pushed through.
  const platform::Vec3 seats[] = {first.transform().position(), second.transform().position()};
  // Taking 0.35 m as the radius of everyone here, two customers use up 0.7 m of the distance
  // between their centres and the waiter needs another 0.7 m, 1.4 m in all. Seats 1 m apart leave
  // a gap of only 0.3 m.
  ASSERT_LT(glm::length(seats[1] - seats[0]), 4.f * 0.35f) << "the gap between them must be narrower than the waiter";
  ASSERT_TRUE(shop.RunUntilState(10.f, W::TakeCargoIng))
      << "still at " << shop.DistanceTo(shop.LightCircleOf(CommodityType::LAPTOP)) << " m from the laptop counter";
  // Getting out must not be achieved by shoving the customers aside: each may have moved less than
  // 5 cm.
  EXPECT_LT(glm::length(first.transform().position() - seats[0]), 0.05f);
  EXPECT_LT(glm::length(second.transform().position() - seats[1]), 0.05f);
}

TEST(Waiter, IgnoresCustomersAnnouncedToAnotherWaiterOrShop) {
  // Both waiters are active here, so an empty queue means the announcement was filtered out and
  // not that nobody was listening.
  WaiterShop shop(2, 2);
  Waiter& first = *shop.waiters[0];
  Waiter& second = *shop.waiters[1];
  // A bare object without a customer component is enough, because the test looks only at the
  // queues and runs no frame in which a waiter would deal with it.
  SceneObject& someone = shop.scene->AddRoot(std::make_unique<SceneObject>("Someone"));
  // Right waiter, wrong shop; the next announcement has the right shop but names the other waiter.
  // Each call gets one of the two conditions wrong for the first waiter, so both are tested
  // separately.
  ObserverManager::Instance()->NotifyWaiterCustomerCome(*shop.otherShop, first.gameObject(), someone);
  EXPECT_TRUE(first.Customers().empty());
  ObserverManager::Instance()->NotifyWaiterCustomerCome(*shop.shop, second.gameObject(), someone);
  EXPECT_TRUE(first.Customers().empty());
  ASSERT_EQ(second.Customers().size(), 1u);
  EXPECT_EQ(second.Customers().front().get(), &someone);
}

TEST(Waiter, ThatWasNeverActiveHearsNothing) {
  WaiterShop shop(2, 1);
  Waiter& asleep = *shop.waiters[1];
  SceneObject& someone = shop.scene->AddRoot(std::make_unique<SceneObject>("Someone"));
  // Shop and waiter both match, so being unregistered is the only thing that keeps the queue
  // empty.
  ObserverManager::Instance()->NotifyWaiterCustomerCome(*shop.shop, asleep.gameObject(), someone);
  EXPECT_TRUE(asleep.Customers().empty());
}

TEST(Waiter, BusyWithOneCustomerQueuesTheNextAndFinishesTheFirst) {
  WaiterShop shop;
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  // Waiting for TakeCargo gives the waiter a target of its own, the phone counter's spot. A
  // restart caused by the newcomer would show up in the state and in the target.
  ASSERT_TRUE(shop.RunUntilState(20.f, W::TakeCargo));
  Customer& second = shop.Seat(1, CommodityType::LAPTOP);
  EXPECT_EQ(shop.waiter().Customers().size(), 2u);
  EXPECT_EQ(shop.waiter().waiterStates, W::TakeCargo);  // not restarted by the newcomer
  EXPECT_EQ(shop.waiter().target.get(), shop.phone->Find("LightCircle"));

  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return first.CustomerStates() == CustomerStates::CheckTheGoods; }));
  EXPECT_EQ(second.CustomerStates(), CustomerStates::WaitingGoods);
  // Checked at the moment the first customer gets its goods: the next round begins with the
  // handover and does not wait for the first customer to pay or leave.
  EXPECT_EQ(shop.waiter().waiterStates, W::Inquiry);  // straight on to the second
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return second.CustomerStates() == CustomerStates::CheckTheGoods; }));
  // The second customer has only just received its product, so time must pass for the payment
  // before the money of both sales is counted.
  shop.RunSeconds(2.5f);
  EXPECT_EQ(shop.MoneyOut(), shop.UnitPrice(CommodityType::PHONE) + shop.UnitPrice(CommodityType::LAPTOP));
}

TEST(Waiter, PlayerServingTheSecondCustomerOnlyDropsIt) {
  WaiterShop shop;
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  // Same kind as the first customer, so the product being fetched cannot tell the two apart; the
  // queue must drop the one that was actually served.
  Customer& second = shop.Seat(1, CommodityType::PHONE);
  ASSERT_TRUE(shop.RunUntilState(20.f, W::TakeCargo));
  shop.PlayerServes(second);
  ASSERT_EQ(shop.waiter().Customers().size(), 1u);
  EXPECT_EQ(shop.waiter().Customers().front().get(), &first.gameObject());
  EXPECT_EQ(shop.waiter().waiterStates, W::TakeCargo);
  // This message belongs to moving on to another customer. It must not appear, because the front
  // of the queue is still the one being served.
  EXPECT_EQ(shop.Logged("招待下一个顾客"), 0);
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return first.CustomerStates() == CustomerStates::CheckTheGoods; }));
}

// The shop keeper serves the first customer while the waiter, empty-handed, is still on its way: to the customer
// (Inquiry) or to the product counter (TakeCargo).
class PlayerFirstEmptyHanded : public ::testing::TestWithParam<W> {};

TEST_P(PlayerFirstEmptyHanded, WaiterGoesOnToTheNextCustomer) {
  WaiterShop shop;
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  Customer& next = shop.Seat(2, CommodityType::LAPTOP);
  // Seating a customer already puts the waiter into Inquiry, so that case starts right away and
  // only TakeCargo needs frames to be reached.
  if (GetParam() != W::Inquiry) {
    ASSERT_TRUE(shop.RunUntilState(20.f, GetParam()));
  }
  shop.PlayerServes(first);
  EXPECT_EQ(shop.Logged("招待下一个顾客"), 1);
  EXPECT_EQ(shop.waiter().waiterStates, W::Inquiry);
  // The state alone would not show a change in the Inquiry case, where it was Inquiry before too;
  // the target proves that the waiter turned to the next customer.
  EXPECT_EQ(shop.waiter().target.get(), &next.gameObject());
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return next.CustomerStates() == CustomerStates::CheckTheGoods; }));
  shop.RunSeconds(2.5f);
  // The sale made by the player pays as well, so both prices are expected although the waiter made
  // only one of the sales.
  EXPECT_EQ(shop.MoneyOut(), shop.UnitPrice(CommodityType::PHONE) + shop.UnitPrice(CommodityType::LAPTOP));
  EXPECT_EQ(shop.ProductsOut("Phone"), 0u);  // the waiter never fetched the phone
}

TEST_P(PlayerFirstEmptyHanded, WaiterWithNobodyLeftWalksHome) {
  WaiterShop shop;
  Customer& only = shop.Seat(0, CommodityType::PHONE);
  if (GetParam() != W::Inquiry) {
    ASSERT_TRUE(shop.RunUntilState(20.f, GetParam()));
  }
  shop.PlayerServes(only);
  EXPECT_EQ(shop.Logged("招待下一个顾客"), 1);
  // Wait is entered at once and covers the walk home, so the state says nothing about arrival.
  // That is why the distance to the home spot is awaited separately below.
  EXPECT_EQ(shop.waiter().waiterStates, W::Wait);
  EXPECT_FALSE(shop.waiter().isServing);
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return shop.DistanceTo(kHome) <= Waiter::ArriveDistance; }));
}

namespace {

// Supplies the last part of each test's name, as in
// Waiter/PlayerFirstEmptyHanded.WaiterWithNobodyLeftWalksHome/Inquiry. GoogleTest accepts only
// letters, digits and underscores here and needs a different name for each value.
std::string StateName(const ::testing::TestParamInfo<W>& info) {
  switch (info.param) {
    case W::Wait: return "Wait";
    case W::Inquiry: return "Inquiry";
    case W::TakeCargo: return "TakeCargo";
    case W::TakeCargoIng: return "TakeCargoIng";
    case W::DeliverGoods: return "DeliverGoods";
    case W::ReturnGoods: return "ReturnGoods";
  }
  // Reached only by a value outside the cases above; 9, for example, becomes State9, which is
  // still a valid and distinct name.
  return "State" + std::to_string(int(info.param));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Waiter, PlayerFirstEmptyHanded, ::testing::Values(W::Inquiry, W::TakeCargo), StateName);

// The shop keeper serves the first customer while the waiter carries a phone for it (DeliverGoods) or while the
// phone still flies onto the tray (TakeCargoIng). What the shipment decided stands in both cases.
class PlayerFirstWithPhoneOnTheTray : public ::testing::TestWithParam<W> {};

TEST_P(PlayerFirstWithPhoneOnTheTray, NextPhoneCustomerGetsThePhone) {
  WaiterShop shop;
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  Customer& laptop = shop.Seat(1, CommodityType::LAPTOP);
  // The second phone customer sits behind a laptop customer, so finding it means searching the
  // queue and not just looking at the next entry.
  Customer& phone = shop.Seat(2, CommodityType::PHONE);
  ASSERT_TRUE(shop.RunUntilState(20.f, GetParam()));
  shop.PlayerServes(first);
  EXPECT_EQ(shop.Logged("重新送货"), 1);
  // Holds for both parameters. When the phone is still flying onto the tray, the waiter changes to
  // DeliverGoods immediately, without waiting for it to land.
  EXPECT_EQ(shop.waiter().waiterStates, W::DeliverGoods);
  ASSERT_EQ(shop.waiter().Customers().size(), 2u);
  // The queue was phone, laptop, phone. Removing the first leaves laptop, phone, and the phone
  // customer is then moved to the front because its product is already in hand; the laptop
  // customer keeps its place behind it.
  EXPECT_EQ(shop.waiter().Customers()[0].get(), &phone.gameObject());
  EXPECT_EQ(shop.waiter().Customers()[1].get(), &laptop.gameObject());

  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return phone.CustomerStates() == CustomerStates::CheckTheGoods; }));
  EXPECT_EQ(laptop.CustomerStates(), CustomerStates::WaitingGoods);
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return laptop.CustomerStates() == CustomerStates::CheckTheGoods; }));
  shop.RunSeconds(2.5f);
  // One phone was sold by the player and one by the waiter, hence two phone prices.
  EXPECT_EQ(shop.MoneyOut(), 2 * shop.UnitPrice(CommodityType::PHONE) + shop.UnitPrice(CommodityType::LAPTOP));
  EXPECT_EQ(shop.ProductsOut("Phone"), 0u);
  EXPECT_EQ(shop.Logged("没有送的对象、退货处理"), 0);
}

TEST_P(PlayerFirstWithPhoneOnTheTray, WithoutAnotherPhoneCustomerThePhoneGoesBack) {
  WaiterShop shop;
  Customer& first = shop.Seat(0, CommodityType::PHONE);
  Customer& laptop = shop.Seat(1, CommodityType::LAPTOP);
  ASSERT_TRUE(shop.RunUntilState(20.f, GetParam()));
  // Right after taking the phone the waiter still stands at the counter, and returning it would
  // need no walk. The extra half second gives the return a real distance, and the assertion makes
  // sure the delivery has not finished meanwhile.
  if (GetParam() == W::DeliverGoods) {
    shop.RunSeconds(0.5f);  // well on its way back to the customers
    ASSERT_EQ(shop.waiter().waiterStates, W::DeliverGoods);
  }
  shop.PlayerServes(first);
  EXPECT_EQ(shop.Logged("没有送的对象、退货处理"), 1);
  EXPECT_EQ(shop.waiter().waiterStates, W::ReturnGoods);
  EXPECT_EQ(shop.waiter().target.get(), shop.phone->Find("LightCircle"));

  // Back at the phone counter the phone returns to the pool, and the waiter goes on with the laptop customer.
  ASSERT_TRUE(shop.RunUntilState(20.f, W::Inquiry));
  EXPECT_LE(shop.DistanceTo(shop.LightCircleOf(CommodityType::PHONE)), Waiter::ArriveDistance + 0.05f);
  EXPECT_EQ(shop.ProductsOut("Phone"), 0u);
  EXPECT_TRUE(shop.waiter().commodityList.empty());
  EXPECT_EQ(shop.waiter().target.get(), &laptop.gameObject());
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return laptop.CustomerStates() == CustomerStates::CheckTheGoods; }));
  const std::vector<W>& s = shop.states();
  // The phone must go back exactly once over the whole run, including the laptop round that
  // follows.
  EXPECT_EQ(std::count(s.begin(), s.end(), W::ReturnGoods), 1);
}

INSTANTIATE_TEST_SUITE_P(Waiter, PlayerFirstWithPhoneOnTheTray, ::testing::Values(W::TakeCargoIng, W::DeliverGoods),
                         StateName);

TEST(Waiter, WithoutAnotherPhoneCustomerAndNobodyLeftEndsIdleAtHome) {
  WaiterShop shop;
  Customer& only = shop.Seat(0, CommodityType::PHONE);
  ASSERT_TRUE(shop.RunUntilState(20.f, W::TakeCargoIng));
  shop.PlayerServes(only);
  // The landing of the phone on the tray must not send the waiter to deliver to nobody.
  shop.RunSeconds(0.3f);
  EXPECT_NE(shop.waiter().waiterStates, W::DeliverGoods);
  ASSERT_TRUE(shop.RunUntil(20.f, [&] { return shop.DistanceTo(kHome) <= Waiter::ArriveDistance; }));
  EXPECT_EQ(shop.waiter().waiterStates, W::Wait);
  EXPECT_EQ(shop.ProductsOut("Phone"), 0u);
  EXPECT_FALSE(shop.waiter().isServe);
}

TEST(Waiter, IdleWaiterTurnsToItsHomeFacingAndStaysThere) {
  WaiterShop shop;
  // Turned 30 degrees away while standing at home, so the waiter has something to correct without
  // having to walk.
  shop.waiter().transform().SetEulerAngles({0.f, 30.f, 0.f});
  shop.waiter().ServeCustomer();  // nobody queued: home
  shop.RunSeconds(1.f);
  const platform::Quat home = shop.waiter().normalRotation;
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped. The dot product is the cosine of half the angle between the two, and 0.99999 allows
  // about half a degree.
  EXPECT_GT(std::abs(glm::dot(shop.waiter().transform().rotation(), home)), 0.99999f);
  EXPECT_LE(shop.DistanceTo(kHome), Waiter::ArriveDistance);
  // The count is taken once the home facing is reached. An unchanged count after another second
  // shows that the turning has ended and does not go on in tiny steps.
  const int turns = shop.Logged("旋转了");
  EXPECT_GT(turns, 0);
  shop.RunSeconds(1.f);
  EXPECT_EQ(shop.Logged("旋转了"), turns);  // facing home, it no longer turns
}

TEST(Waiter, FindsTheFirstCounterOfAKindActiveOrNot) {
  WaiterShop shop;
  // An inactive counter must still be found, so the lookup may not depend on a search that skips
  // inactive objects.
  shop.laptop->SetActive(false);
  EXPECT_EQ(&shop.waiter().GetCommodityCounterForCommodityType(CommodityType::LAPTOP), shop.laptop);
  EXPECT_EQ(&shop.waiter().GetCommodityCounterForCommodityType(CommodityType::PHONE), shop.phone);
  // Written as try and catch because the message is checked along with the type; an exception of
  // another type escapes and fails the test.
  try {
    shop.waiter().GetCommodityCounterForCommodityType(CommodityType::SDGTV);
    FAIL() << "no television counter, yet one was found";
  } catch (const platform::ContentError& e) {
    EXPECT_STREQ(e.what(), "没有该商品的柜台");
  }
}

TEST(Waiter, AnimatorFollowsWalkingAndCarrying) {
  WaiterShop shop;
  platform::Animator& anim = *shop.waiter().anim;
  shop.Run(2);
  EXPECT_FALSE(anim.GetBool("Move"));
  shop.Seat(0, CommodityType::PHONE);
  // Enough frames for the walk to show in the animator, yet few enough that the waiter is still on
  // the empty-handed part of the round.
  shop.Run(20);
  EXPECT_TRUE(anim.GetBool("Move"));
  EXPECT_FALSE(anim.GetBool("Serve"));
  ASSERT_TRUE(shop.RunUntilState(20.f, W::DeliverGoods));
  // Move and Serve are independent flags: carrying adds Serve while Move stays set. The frames
  // must end before the delivery does, or Serve would no longer be expected.
  shop.Run(20);
  EXPECT_TRUE(anim.GetBool("Move"));
  EXPECT_TRUE(anim.GetBool("Serve"));
}

}  // namespace
