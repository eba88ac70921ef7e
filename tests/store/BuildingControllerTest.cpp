#include "store/BuildingController.h"

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "platform/tween/Tweens.h"

using namespace storetest;

namespace {

struct Payment {
  long long frame;
  int amount;  // gold taken from the balance
};

class BuildingControllerTest : public StoreTest {
 protected:
  BuildingController& OneDecoration(BuildingStates states, int cost) {
    SetUpGame();
    MakeShop();
    auto& b = Add(*decorates, "Plant", states, cost, {0.f, 0.f, 0.f});
    Open();
    return b;
  }

  /// Stands on `b` and records every change of the balance for `seconds`; returns the payments.
  std::vector<Payment> PayFor(BuildingController& b, double seconds) {
    StepOn(b);
    std::vector<Payment> out;
    int last = gm->GoldCoinNum();
    stepFrame = engine.time.frameCount + 1;  // the trigger step of the next frame sees the shop keeper
    for (int i = 0; i < int(seconds * 60); ++i) {
      engine.Frame(kFrame);
      if (gm->GoldCoinNum() != last) out.push_back({engine.time.frameCount - stepFrame, last - gm->GoldCoinNum()});
      last = gm->GoldCoinNum();
      if (b.States() == BuildingStates::Show && revealFrame < 0) revealFrame = engine.time.frameCount - stepFrame;
    }
    return out;
  }

  long long stepFrame = 0;
  long long revealFrame = -1;
};

}  // namespace

TEST_F(BuildingControllerTest, PaysInUpToThirtyPaymentsTheLastCarryingTheRemainder) {
  struct Case {
    int price, balance;
    int payments, each, last;
    BuildingStates after;
    int priceAfter;
  } cases[] = {
      {45, 1000, 30, 1, 16, BuildingStates::Show, 0},
      {12, 1000, 12, 1, 1, BuildingStates::Show, 0},
      {500, 80, 30, 2, 22, BuildingStates::NeedGold, 420},
      {1, 1, 1, 1, 1, BuildingStates::Show, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "price " << c.price << ", balance " << c.balance);
    platform::Engine::Get();  // one engine per case: a fresh fixture below
    BuildingControllerTest fixture;
    (void)fixture;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "price " << c.price << ", balance " << c.balance);
    SetUpGame();
    MakeShop();
    auto& b = Add(*decorates, "Plant" + std::to_string(c.price), BuildingStates::NeedGold, c.price);
    shopsOwner->SetName("Shops" + std::to_string(c.price));
    Open(false);
    SetBalance(c.balance);
    const auto payments = PayFor(b, 3.0);
    ASSERT_EQ(int(payments.size()), c.payments);
    for (int i = 0; i + 1 < c.payments; ++i) EXPECT_EQ(payments[size_t(i)].amount, c.each) << "payment " << i;
    EXPECT_EQ(payments.back().amount, c.last);
    EXPECT_EQ(gm->GoldCoinNum(), c.balance - (c.price - c.priceAfter));
    EXPECT_EQ(b.States(), c.after);
    EXPECT_EQ(b.RequireCost(), c.priceAfter);
    EXPECT_EQ(b.goldText->text, std::to_string(c.priceAfter));
    StepOff();
    Run(2);
    engine.scenes.UnloadAll();
  }
}
