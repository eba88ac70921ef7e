/*
 * Checks when the customer manager makes customers, and where, from which template and for which
 * shop. The fixture's constructor already runs one frame, and unless autoSpawn is set it holds the
 * timer far below zero, so tests either set the timer themselves or create customers directly
 * through WalkIn.
 */
#include "customers/CustomerCreateManager.h"

#include <gtest/gtest.h>

#include "CustomerFixture.h"
#include "customers/CustomerTally.h"

using namespace customertest;

TEST(CustomerCreateManager, TheFirstCustomerComesOnTheFirstFrameThenOneEveryFiveSeconds) {
  CustomerWorld w({.points = 0, .autoSpawn = true});  // a full shop: every customer turns back, none stays long
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 1);
  EXPECT_EQ(w.creator->customerContent.get(), w.manager);
  // 299 frames of 1/60 s stop just short of 5 s and the next one completes it. The 10 s after that
  // add two more customers, making 4.
  w.Run(299);
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 1);
  w.Run(1);
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 2);
  w.RunSeconds(10.f);
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 4);
}

TEST(CustomerCreateManager, ALongFrameMakesOneCustomerAndDropsTheExcess) {
  CustomerWorld w({.points = 0});
  // 4.9 s plus the long frame passes the 5 s mark; the timer then restarts from zero instead of
  // carrying the overshoot into the next wait.
  w.creator->timer = 4.9f;
  w.engine.Frame(1.3f);
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 1);
  EXPECT_EQ(w.creator->timer, 0.f);
}

TEST(CustomerCreateManager, TheTimerStandsStillWhileTheGameIsPaused) {
  CustomerWorld w({.points = 0});
  w.creator->timer = 4.f;
  w.engine.time.timeScale = 0.f;
  w.RunSeconds(5.f);
  // Had the timer run, it would have reached 5 after one second and made a customer.
  EXPECT_EQ(w.creator->timer, 4.f);
  EXPECT_EQ(w.engine.Service<CustomerTally>().spawned, 0);
}

TEST(CustomerCreateManager, ACustomerStartsAtTheManagerUnderItAndHeadsForARandomShopsEntrance) {
  CustomerWorld w({.points = 1});
  // A second shop, further east, with its own entrance.
  SceneObject& other = w.shops->CreateChild("Shop2");
  other.CreateChild("Entrance").transform().SetPosition({8.f, 0.f, -6.f});
  int toFirst = 0;
  for (int i = 0; i < 200; ++i) {
    Customer& c = w.WalkIn();
    EXPECT_EQ(c.gameObject().parent(), w.manager);
    EXPECT_EQ(c.CustomerStates(), CustomerStates::GoShopEntrance);
    const bool first = c.shop.get() == w.shop;
    toFirst += first;
    EXPECT_EQ(c.entrance, (first ? w.entrance : other.Find("Entrance"))->transform().position());
    // Switching the customer off lets the pool reuse it. WalkIn compares active customers only, so
    // a reused object still counts as new.
    ObjectPool::Instance().Unspawn(&c.gameObject());
  }
  // Even odds give about 100 of 200 with a standard deviation near 7, so these bounds lie more
  // than four deviations out.
  EXPECT_GT(toFirst, 70);
  EXPECT_LT(toFirst, 130);
}

TEST(CustomerCreateManager, TemplatesAreDrawnAtRandomEachWithItsOwnPool) {
  CustomerWorld w({.points = 0});
  w.creator->customerTemplates.emplace_back(&w.engine.content.Template("Customer2"));
  w.creator->customerTemplates.emplace_back(&w.engine.content.Template("Customer3"));
  for (int i = 0; i < 60; ++i) w.WalkIn();
  size_t total = 0;
  for (const char* pool : {"Customer1", "Customer2", "Customer3"}) {
    SCOPED_TRACE(pool);
    // Three equally likely templates average 20 of the 60 customers each, so more than 8 leaves
    // room for chance.
    EXPECT_GT(ObjectPool::Instance().ActiveCount(pool), 8u);
    total += ObjectPool::Instance().ActiveCount(pool);
  }
  EXPECT_EQ(total, 60u);
}

TEST(CustomerCreateManager, BrokenContentIsReportedWithoutStoppingTheGame) {
  CustomerWorld w({.points = 0});
  w.creator->customerTemplates.clear();
  EXPECT_THROW(w.creator->CreateCustomer(), platform::ContentError);
  w.creator->timer = 5.f;
  w.Run(1);  // the frame loop logs it and goes on
  // The timer is reset even though creation failed, so the next attempt waits a full interval
  // instead of failing again on every frame.
  EXPECT_EQ(w.creator->timer, 0.f);
}
