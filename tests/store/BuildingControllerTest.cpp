#include "store/BuildingController.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "platform/Log.h"

using namespace storetest;

namespace {

struct Payment {
  long long frame;  // frames after the one in which the shop keeper stepped on
  int amount;       // gold taken from the balance
};

/// A store with one decoration at the origin.
struct OneBuilding : Store {
  // State, price and blocker are in place before Open(), because the building reads them as it
  // starts; the balance is set afterwards.
  explicit OneBuilding(BuildingStates states, int cost, int balance) {
    SetUpGame();
    MakeShop();
    building = &Add(*decorates, "Plant", states, cost);
    auto blocker = std::make_unique<SceneObject>("Blocker");
    // The reference is taken before the blocker moves into the building. Moving the unique_ptr
    // hands over ownership but leaves the object at its address, so the collider stays valid.
    building->collider.Reset(&blocker->AddComponent<platform::BoxCollider>());
    building->gameObject().AddChild(std::move(blocker));
    Open();
    SetBalance(balance);
  }

  /// Steps on the building and records every change of the balance for `frames` frames.
  std::vector<Payment> StandOn(int frames) {
    StepOn(*building);
    // The first Frame() of the loop gives at == 0 and iteration i gives at == i. StandOn(24)
    // therefore ends with frame 23, before the fill completes at frame 30.
    const long long stepFrame = engine.time.frameCount + 1;  // the next frame's trigger step sees the shop keeper
    std::vector<Payment> out;
    int last = gm->GoldCoinNum();
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kFrame);
      const long long at = engine.time.frameCount - stepFrame;
      // The balance is compared once per frame, so two payments within one frame would show up as
      // a single larger one.
      if (gm->GoldCoinNum() != last) out.push_back({at, last - gm->GoldCoinNum()});
      last = gm->GoldCoinNum();
      // The test for a negative value keeps the first frame on which the building was seen as
      // Show.
      if (building->States() == BuildingStates::Show && revealFrame < 0) revealFrame = at;
    }
    return out;
  }

  // The null default makes a missing record distinguishable: tests use is_null() for "nothing
  // written yet" and is_object() for a saved layout.
  nlohmann::json Saved() { return engine.saveStore().LoadRecord("0", nullptr); }

  BuildingController* building = nullptr;
  long long revealFrame = -1;
};

}  // namespace

TEST(BuildingController, PaysInUpToThirtyPaymentsSpreadOverTwoSecondsTheLastCarryingTheRemainder) {
  // The sum paid is the smaller of price and balance, in at most 30 whole payments. For price 500
  // and balance 80 that is 80 / 30 = 2 gold in each of 29 payments, then 80 - 58 = 22, leaving 420
  // to pay. With fewer than 30 gold each payment is 1 gold, and the 120 frames are shared out: 3
  // payments come 40 frames apart.
  struct Case {
    int price, balance;
    int payments, each, last, framesApart;
    BuildingStates after;
    int priceAfter;
  } cases[] = {
      {45, 1000, 30, 1, 16, 4, BuildingStates::Show, 0},
      {12, 1000, 12, 1, 1, 10, BuildingStates::Show, 0},
      {500, 80, 30, 2, 22, 4, BuildingStates::NeedGold, 420},
      {7, 3, 3, 1, 1, 40, BuildingStates::NeedGold, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "price " << c.price << ", balance " << c.balance);
    OneBuilding s(BuildingStates::NeedGold, c.price, c.balance);
    const auto payments = s.StandOn(200);
    ASSERT_EQ(int(payments.size()), c.payments);
    for (int i = 0; i < c.payments; ++i) {
      // 0.5 s of fill, 0.1 s of wait, then one payment every 2 / change_speed seconds.
      EXPECT_EQ(payments[size_t(i)].frame, 36 + i * c.framesApart) << "payment " << i;
      EXPECT_EQ(payments[size_t(i)].amount, i + 1 < c.payments ? c.each : c.last) << "payment " << i;
    }
    EXPECT_EQ(s.gm->GoldCoinNum(), c.balance - (c.price - c.priceAfter));
    EXPECT_EQ(s.building->States(), c.after);
    EXPECT_EQ(s.building->RequireCost(), c.priceAfter);
    EXPECT_EQ(s.building->goldText->text, std::to_string(c.priceAfter));
  }
}

TEST(BuildingController, APaidBuildingPopsIn2Point6SecondsAfterTheShopKeeperStepsOnIt) {
  OneBuilding s(BuildingStates::NeedGold, 45, 1000);
  s.StandOn(150);
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
  // The second call counts frames from 0 again, but the purchase under way goes on. If stepping on
  // again restarted the fill, no reveal could come within these 10 frames.
  s.StandOn(10);  // still standing on it
  EXPECT_EQ(s.revealFrame, 6);  // 150 + 6 = 156 frames = 2.6 s
  BuildingController& b = *s.building;
  EXPECT_TRUE(b.mode->activeSelf());
  EXPECT_FALSE(b.canvas->activeSelf());
  EXPECT_FALSE(b.trigger->enabled());
  EXPECT_FALSE(b.collider->enabled());
  s.Run(30);
  EXPECT_NEAR(b.mode->transform().localScale().x, 1.f, 1e-5f);
  const auto saved = s.Saved();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["decorateData"][0]["states"], 2);
}

TEST(BuildingController, ThePopInOfTheModelOvershootsFromZero) {
  OneBuilding s(BuildingStates::NeedGold, 0, 10);
  s.building->Show();
  const platform::Transform& model = s.building->mode->transform();
  // Read before a frame has run: Show() itself must set the scale to zero, or the model would
  // flash at full size.
  EXPECT_EQ(model.localScale().x, 0.f);
  float peak = 0.f;
  for (int i = 0; i < 30; ++i) {
    s.Run(1);
    peak = std::max(peak, model.localScale().x);
  }
  // A plain ease from 0 to 1 would peak at 1, so a peak above 1.02 proves the overshoot.
  EXPECT_GT(peak, 1.02f);
  EXPECT_NEAR(model.localScale().x, 1.f, 1e-5f);
}

TEST(BuildingController, AFreeBuildingNeedsOneGoldAndIsRevealedWhenTheFillCompletes) {
  {
    OneBuilding s(BuildingStates::NeedGold, 0, 5);
    const auto payments = s.StandOn(40);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(s.revealFrame, 30);
    EXPECT_EQ(s.gm->GoldCoinNum(), 5);
  }
  {
    // A price of 0 is not enough by itself: with an empty balance the full ring leads to no reveal
    // and no save, even after 300 frames.
    OneBuilding s(BuildingStates::NeedGold, 0, 0);
    const auto payments = s.StandOn(300);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
    EXPECT_FLOAT_EQ(s.building->progress->fillAmount(), 1.f);  // stays full while the shop keeper stands there
    EXPECT_TRUE(s.Saved().is_null());
  }
}

TEST(BuildingController, LeavingDuringTheFillPaysNothingAndEmptiesTheFill) {
  OneBuilding s(BuildingStates::NeedGold, 45, 1000);
  s.StandOn(24);
  // About 24 of the 30 fill frames have passed, roughly 0.8, so the later zero is a real reset and
  // not a fill that had barely begun.
  EXPECT_GT(s.building->progress->fillAmount(), 0.7f);
  s.StepOff();
  s.Run(8);
  EXPECT_FLOAT_EQ(s.building->progress->fillAmount(), 0.f);
  s.Run(300);
  EXPECT_EQ(s.gm->GoldCoinNum(), 1000);
  EXPECT_EQ(s.building->RequireCost(), 45);
  EXPECT_TRUE(s.Saved().is_null());  // nothing is written before a payment or a reveal
}

TEST(BuildingController, LeavingDuringThePaymentsKeepsWhatWasPaidAndSavesTheLoweredPrice) {
  OneBuilding s(BuildingStates::NeedGold, 45, 1000);
  // The tenth payment falls on frame 36 + 9 * 4 = 72 and the eleventh would fall on 76. Running 74
  // frames stops at frame 73, between the two.
  const auto payments = s.StandOn(36 + 9 * 4 + 2);  // ten payments
  ASSERT_EQ(payments.size(), 10u);
  s.StepOff();
  s.Run(200);
  EXPECT_EQ(s.gm->GoldCoinNum(), 990);
  EXPECT_EQ(s.building->RequireCost(), 35);
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
  EXPECT_EQ(s.building->goldText->text, "35");
  const auto saved = s.Saved();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["decorateData"][0]["requiredCost"], 35);
  EXPECT_EQ(saved["decorateData"][0]["states"], 1);
  // The balance is stored under its own key, apart from the layout record, so both must be
  // checked: 990 gold and a price of 35 still add up to the start.
  EXPECT_EQ(s.engine.saveStore().LoadInt("GoldCoinNum", 0), 990);
}

TEST(BuildingController, APaymentThatRunsOutOfGoldSavesTheLoweredPriceAtItsEnd) {
  OneBuilding s(BuildingStates::NeedGold, 500, 80);
  s.StandOn(200);  // never leaves
  const auto saved = s.Saved();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["decorateData"][0]["requiredCost"], 420);
}

// Gold that lands while the shop keeper stays on a building the balance could not pay off starts the fill and the
// payments again, without his stepping off; the gold a running payment routine finds on its way is left to the next.
TEST(BuildingController, GoldLandingWhileTheShopKeeperStaysOnStartsThePaymentsAgain) {
  constexpr double kCountDown = Config::UseMoneyCountDownTime + BuildingController::FirstPaymentDelay;
  constexpr double kRoutine = Config::UseMoneyCountDownTime + BuildingController::FirstPaymentDelay +
                              BuildingController::PaymentSeconds;  // stepping on to the end of a routine
  struct Case {
    const char* when;
    int price, balance;
    int landsAtFrame;  // 100 more gold reaches the balance after this frame of standing
    bool staysOn;
    double resumesAt;  // seconds after stepping on: the first payment out of the gold that landed
  } cases[] = {
      {"onto an empty balance", 40, 0, 60, true, 1.0 + kCountDown},
      {"during the payment routine", 100, 40, 90, true, kRoutine + kCountDown},
      {"after the routine ran out of gold", 100, 40, 300, true, 5.0 + kCountDown},
      {"after the shop keeper stepped off", 100, 40, 300, false, -1.0},
  };
  constexpr int kLanding = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    OneBuilding s(BuildingStates::NeedGold, c.price, c.balance);
    const long long steppedOn = s.engine.time.frameCount;
    s.StandOn(c.landsAtFrame);
    if (!c.staysOn) {
      s.StepOff();
      s.Run(10);
    }
    s.gm->AddGoldCoinNum(kLanding);
    double resumed = -1.0;
    for (int i = 0; i < 600 && s.building->States() == BuildingStates::NeedGold; ++i) {
      s.Run(1);
      if (resumed < 0 && s.gm->GoldCoinNum() < kLanding) resumed = double(s.engine.time.frameCount - steppedOn) / 60.0;
    }
    if (!c.staysOn) {
      EXPECT_EQ(resumed, -1.0) << "nothing is taken for a pad nobody stands on";
      EXPECT_EQ(s.building->RequireCost(), c.price - c.balance);
      continue;
    }
    EXPECT_NEAR(resumed, c.resumesAt, 2.0 / 60.0);
    EXPECT_EQ(s.building->States(), BuildingStates::Show);
    EXPECT_EQ(s.gm->GoldCoinNum(), c.balance + kLanding - c.price);
    EXPECT_EQ(s.engine.saveStore().LoadInt("GoldCoinNum", -1), s.gm->GoldCoinNum());
  }
}

TEST(BuildingController, EachStateHasItsVisibleForm) {
  // A building that is not yet offered keeps its collider, so the place stays blocked while
  // nothing is visible; once shown, both the collider and the trigger are off.
  struct Case {
    BuildingStates states;
    bool model, tag, collider, trigger;
  } cases[] = {
      {BuildingStates::NotShow, false, false, true, false},
      {BuildingStates::NeedGold, false, true, true, true},
      {BuildingStates::Show, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.states));
    OneBuilding s(c.states, 10, 0);
    const BuildingController& b = *s.building;
    EXPECT_EQ(b.mode->activeSelf(), c.model);
    EXPECT_EQ(b.canvas->activeSelf(), c.tag);
    EXPECT_EQ(b.collider->enabled(), c.collider);
    EXPECT_EQ(b.trigger->enabled(), c.trigger);
    EXPECT_EQ(b.goldText->text, "10");
    EXPECT_EQ(b.mode->transform().localScale().x, 1.f);  // shown without animation at start
  }
}

TEST(BuildingController, OnlyTheShopKeeperPays) {
  OneBuilding s(BuildingStates::NeedGold, 45, 1000);
  // The same object steps on with another tag, so the tag alone decides. 200 frames are more than
  // the 156 a shop keeper would need to buy this building.
  s.player->SetTag("Customer");
  const auto payments = s.StandOn(200);
  EXPECT_TRUE(payments.empty());
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
}

TEST(BuildingController, UnlockGroundOffersTheBuildingWithThePriceTagPoppingIn) {
  OneBuilding s(BuildingStates::NotShow, 300, 0);
  s.building->UnlockGround();
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
  EXPECT_TRUE(s.building->canvas->activeSelf());
  EXPECT_EQ(s.building->canvas->transform().localScale().x, 0.f);
  s.Run(20);
  // The tag's full size is a scale of 0.01, not 1, so the tolerance is tighter than for the model.
  EXPECT_NEAR(s.building->canvas->transform().localScale().x, 0.01f, 1e-6f);
  EXPECT_TRUE(s.building->trigger->enabled());
}

TEST(BuildingController, ANegativePriceIsReportedAndTakesNoGold) {
  std::vector<std::string> lines;
  const int listener = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  // The smallest int is the hardest negative price, since negating it overflows. The listener
  // surrounds the constructor because the report is made during set-up, before anyone steps on.
  OneBuilding s(BuildingStates::NeedGold, std::numeric_limits<int>::min(), 1000);
  platform::Log::RemoveListener(listener);
  EXPECT_TRUE(s.StandOn(200).empty());
  EXPECT_EQ(s.gm->GoldCoinNum(), 1000);
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "/Shops/Shop/Decorates/Plant: requiredCost -2147483648 is negative");
}

TEST(BuildingController, AMissingPriceTagIsReportedWhenTheBuildingStarts) {
  Store s;
  s.SetUpGame();
  s.MakeShop();
  // The object is built by hand with a "Mode" child but no "Canvas", to leave out exactly the part
  // whose absence must be reported.
  auto o = std::make_unique<SceneObject>("NoTag");
  o->CreateChild("Mode");
  o->AddComponent<BuildingController>();
  s.decorates->AddChild(std::move(o));
  std::vector<std::string> lines;
  const int listener = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  s.Open();
  platform::Log::RemoveListener(listener);
  bool reported = false;
  for (const auto& l : lines) reported |= l.find("/Shops/Shop/Decorates/NoTag has no \"Canvas\"") != std::string::npos;
  EXPECT_TRUE(reported);
}

namespace {

/// One area priced 45 in a store whose balance and layout live in the save file at `path`.
struct SavedBuilding : Store {
  static constexpr int kPrice = 45;
  explicit SavedBuilding(const std::string& path) {
    SetUpGame(path);
    MakeShop();
    building = &Add(*areas, "Hall", BuildingStates::NeedGold, kPrice);
    Open();
  }
  /// The balance plus what the building's price has come down by.
  int BalanceAndPaid() const {
    // A revealed building counts as owing nothing. After ten payments the sum is 990 + 45 - 35 =
    // 1000, and after the reveal 955 + 45 - 0 = 1000, so any mismatch between the saved balance
    // and price changes it.
    const int owed = building->States() == BuildingStates::Show ? 0 : building->RequireCost();
    return gm->GoldCoinNum() + kPrice - owed;
  }

  BuildingController* building = nullptr;
};

class PaymentKilled : public ::testing::TestWithParam<int> {};

}  // namespace

// The process dies (SIGKILL: nothing is flushed or closed) `GetParam()` frames after the shop keeper stepped on.
TEST_P(PaymentKilled, TheNextRunFindsEveryPaymentInTheBalanceAndThePriceAlike) {
  constexpr int kBalance = 1000;
  const std::string path = TempSave("payment-killed-" + std::to_string(GetParam()));
  const pid_t child = fork();
  // The child must not leave this block, or it would go on running the test program as a second
  // copy; the SIGKILL at its end also skips destructors.
  if (child == 0) {
    SavedBuilding s(path);
    s.SetBalance(kBalance);
    s.StepOn(*s.building);
    // Run(37) ends with frame 36, right after the first payment; Run(153) ends with frame 152,
    // after the last payment but before the reveal; Run(160) ends after the reveal.
    s.Run(GetParam());
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  // The save file is opened again after the child has gone, so two processes do not use it at
  // once.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SavedBuilding restarted(path);
  // Without this check a save that held no payment would pass the next one trivially, as 1000 + 45
  // - 45.
  EXPECT_LT(restarted.gm->GoldCoinNum(), kBalance) << "the kill came after some payments";
  EXPECT_EQ(restarted.BalanceAndPaid(), kBalance);
}

// Payments fall on frames 36, 40, ... 152 after the step; the building is revealed at frame 156.
INSTANTIATE_TEST_SUITE_P(BuildingController, PaymentKilled, ::testing::Values(37, 38, 64, 97, 153, 160),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "AtFrame" + std::to_string(info.param);
                         });

// Another purchase may spend the gold while a building is taking its payments (the amount was fixed when they
// started): each payment takes no more than the balance holds then, and the building only shows once paid off.
TEST(BuildingController, APaymentTakesNoMoreThanTheBalanceHoldsWhenAnotherPurchaseSpentIt) {
  OneBuilding s(BuildingStates::NeedGold, 300, 300);
  s.StepOn(*s.building);
  for (int i = 0; i < 60; ++i) s.engine.Frame(kFrame);  // the countdown, then the first payments
  ASSERT_LT(s.gm->GoldCoinNum(), 300) << "the payments have begun";
  ASSERT_GT(s.gm->GoldCoinNum(), 150);
  ASSERT_TRUE(s.gm->SpendGold(150));  // a hire in a dialog, say
  for (int i = 0; i < 240; ++i) {
    s.engine.Frame(kFrame);
    ASSERT_GE(s.gm->GoldCoinNum(), 0);
  }
  EXPECT_EQ(s.gm->GoldCoinNum(), 0);
  EXPECT_EQ(s.building->RequireCost(), 150) << "it took the other 150 and waits for the rest";
  EXPECT_EQ(s.building->States(), BuildingStates::NeedGold);
  EXPECT_EQ(s.engine.saveStore().LoadInt(Key::GoldCoinNum, -1), 0);
}
