/*
 * Checks the guide that leads the shop keeper to his next task, first as a bare decision and then
 * in the running game. The table of cases feeds hand-made snapshots to ChooseGuideTarget and pins
 * the order of its choices: serving, then collecting money, then buying, then fetching, else
 * nothing. The scene tests load the game, set the player's movement flags or the settings switch,
 * let frames pass and read the guide's visibility and where its arrow and spot lie. They start
 * from a guide that has already faded in, because the fixture runs a second of frames first.
 */
#include "ui/NextGoalGuide.h"

#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "settings/SettingManager.h"

using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr CommodityType kPhone = CommodityType::PHONE;
constexpr CommodityType kTablet = CommodityType::IPAD;
constexpr CommodityType kLaptop = CommodityType::LAPTOP;

// The shop keeper at the origin; a phone and a laptop counter open; customers, money and offers as each case says.
GuideSnapshot Store() {
  GuideSnapshot s;
  // No counter sells tablets here; the cases about a kind without a counter rest on that.
  s.counters = {{{-8, 0, 12}, kPhone}, {{0, 0, 12}, kLaptop}};
  return s;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The place is not compared when the goal is None.
struct GuideCase {
  const char* name;
  GuideSnapshot state;
  GuideGoal goal;
  Vec3 at;
};

std::vector<GuideCase> Cases() {
  std::vector<GuideCase> cases;
  auto add = [&](const char* name, auto change, GuideGoal goal, Vec3 at) {
    // Each case changes its own fresh copy of the store, so nothing carries over from one to the
    // next.
    GuideSnapshot s = Store();
    change(s);
    cases.push_back({name, s, goal, at});
  };
  // The phone counter is 14.4 from the origin and the laptop counter 12, so the wanted kind
  // decides here, not the distance.
  add("EmptyHandedToTheCounterOfTheWantedKind", [](GuideSnapshot& s) { s.waiting = {{{-5, 0, 6}, kPhone}}; },
      GuideGoal::Fetch, {-8, 0, 12});
  add("CarryingTheWantedKindToTheCustomer",
      [](GuideSnapshot& s) {
        s.carried = {kPhone};
        s.waiting = {{{-5, 0, 6}, kPhone}};
      },
      GuideGoal::Serve, {-5, 0, 6});
  add("CarryingWhatNobodyWantsBackToACounter",
      [](GuideSnapshot& s) {
        s.carried = {kLaptop};
        s.waiting = {{{-5, 0, 6}, kPhone}};
      },
      GuideGoal::Fetch, {-8, 0, 12});
  // The phone customer stands 8.5 away and the laptop customer 2.8. The farther one is listed
  // first, so taking the first match would fail.
  add("TheNearestOfTwoCustomersWhoWantWhatIsCarried",
      [](GuideSnapshot& s) {
        s.carried = {kPhone, kLaptop};
        s.waiting = {{{6, 0, 6}, kPhone}, {{-2, 0, 2}, kLaptop}};
      },
      GuideGoal::Serve, {-2, 0, 2});
  // The money lies only 1.4 away and the customer 7.8, yet serving wins.
  add("ServingComesBeforeMoney",
      [](GuideSnapshot& s) {
        s.carried = {kPhone};
        s.waiting = {{{-5, 0, 6}, kPhone}};
        s.money = {{1, 0, 1}};
      },
      GuideGoal::Serve, {-5, 0, 6});
  add("TheNearestMoneyBeforeFetching",
      [](GuideSnapshot& s) {
        s.waiting = {{{-5, 0, 6}, kPhone}};
        s.money = {{4, 0, 4}, {-1, 0, 2}};
      },
      GuideGoal::Collect, {-1, 0, 2});
  add("MoneyBeforeBuying",
      [](GuideSnapshot& s) {
        s.money = {{4, 0, 4}};
        s.gold = 500;
        s.onOffer = {{{3, 0, 3}, 30}};
      },
      GuideGoal::Collect, {4, 0, 4});
  // A balance of 130 covers 120 and 50 but not 220. The 50 wins although it is the farthest at
  // 12.7, so the price decides among the offers within reach.
  add("TheCheapestOfferTheBalanceCovers",
      [](GuideSnapshot& s) {
        s.gold = 130;
        s.onOffer = {{{2, 0, 2}, 120}, {{9, 0, 9}, 50}, {{1, 0, 1}, 220}};
      },
      GuideGoal::Buy, {9, 0, 9});
  add("AnOfferTheBalanceDoesNotCoverLeadsNowhere",
      [](GuideSnapshot& s) {
        s.gold = 29;
        s.onOffer = {{{2, 0, 2}, 30}};
        s.waiting = {{{-5, 0, 6}, kPhone}};
      },
      GuideGoal::Fetch, {-8, 0, 12});
  // A balance equal to the price is enough: 30 covers 30, while 29 in the case above does not.
  add("BuyingBeforeFetching",
      [](GuideSnapshot& s) {
        s.gold = 30;
        s.onOffer = {{{2, 0, 2}, 30}};
        s.waiting = {{{-5, 0, 6}, kPhone}};
      },
      GuideGoal::Buy, {2, 0, 2});
  add("AWantedKindWithoutAnOpenCounterLeadsNowhere", [](GuideSnapshot& s) { s.waiting = {{{-5, 0, 6}, kTablet}}; },
      GuideGoal::None, {0, 0, 0});
  // The customer at 1.4 wants a tablet, which has no counter, and is passed over. The next one, at
  // 4.2, wants a laptop, so the goal is the laptop counter.
  add("TheNearestCustomerWhoseKindHasACounter",
      [](GuideSnapshot& s) { s.waiting = {{{1, 0, 1}, kTablet}, {{3, 0, 3}, kLaptop}, {{9, 0, 9}, kPhone}}; },
      GuideGoal::Fetch, {0, 0, 12});
  add("NothingToDo", [](GuideSnapshot&) {}, GuideGoal::None, {0, 0, 0});
  return cases;
}

class GuideChoice : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideChoice, LeadsToTheNextUsefulThing) {
  const GuideTarget target = ChooseGuideTarget(GetParam().state);
  EXPECT_EQ(int(target.goal), int(GetParam().goal));
  if (GetParam().goal != GuideGoal::None) {
    // Exact comparison works because the expected place is a position taken straight from the
    // snapshot.
    EXPECT_EQ(target.at, GetParam().at);
  }
}

INSTANTIATE_TEST_SUITE_P(States, GuideChoice, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

// The real game on a fresh save: the shop keeper inside the door, customers waiting at the first sales counters
// for phones, only the phone counter open.
class GuideInTheGame : public ::testing::Test {
 protected:
  GuideInTheGame() {
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    scene = &engine.scenes.LoadScene("Game");
    guide = scene->Find("/GoalGuide")->GetComponent<NextGoalGuide>();
    Seconds(1.f);
  }
  ~GuideInTheGame() override { platform::Log::SetQuiet(false); }
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }
  // Direction from the shop keeper to the arrow, flattened to the floor so that the arrow's height
  // does not tilt it. The arrow must not lie exactly under him, as a zero vector has no direction.
  Vec3 Ahead() const {
    const Vec3 arrow = scene->Find("/GoalGuide/Arrow")->transform().position() - player().transform().position();
    return glm::normalize(Vec3(arrow.x, 0.f, arrow.z));
  }
  Player& player() const { return *Player::Instance(); }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  NextGoalGuide* guide = nullptr;
};

TEST_F(GuideInTheGame, AtTheStartItPointsTheWayToThePhoneCounter) {
  ASSERT_EQ(int(guide->target().goal), int(GuideGoal::Fetch));
  const Vec3 counter = scene->Find("/World/Shops/Shop1/Commoditys/PhoneCounter")->transform().position();
  EXPECT_LT(platform::FlatDistance(guide->target().at, counter), 2.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 1.f);
  EXPECT_TRUE(scene->Find("/GoalGuide/Arrow")->activeSelf());
  // Multiplying by (1, 0, 1) drops the height before normalising. A dot product above 0.99 then
  // means the two directions differ by less than about 8 degrees.
  const Vec3 toCounter = glm::normalize(Vec3(guide->target().at - player().transform().position()) * Vec3(1, 0, 1));
  EXPECT_GT(glm::dot(Ahead(), toCounter), 0.99f) << "the arrow at the feet points at the goal";
}

TEST_F(GuideInTheGame, FadesWhileTheShopKeeperWalksThereAndReturnsWhenHeStops) {
  const Vec3 goal = guide->target().at;
  Player& p = player();
  const Vec3 to = goal - p.transform().position();
  p.transform().SetRotation(platform::LookRotation(Vec3(to.x, 0.f, to.z)));
  p.isMove = true;  // as the joystick's drag makes him walk; he walks nowhere, it is only the heading that counts
  p.isCanMove = false;
  Seconds(1.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 0.f);
  EXPECT_FALSE(scene->Find("/GoalGuide/Arrow")->activeSelf());
  p.isMove = false;
  Seconds(1.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 1.f);
}

TEST_F(GuideInTheGame, TheSettingsSwitchTurnsItOffAndOn) {
  // Each click flips the setting, so the second one below restores the state the test began with.
  SettingManager::Instance()->ClickGuide();
  Seconds(1.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 0.f);
  EXPECT_FALSE(scene->Find("/GoalGuide/Spot")->activeSelf());
  SettingManager::Instance()->ClickGuide();
  Seconds(1.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 1.f);
}

TEST_F(GuideInTheGame, ShownAgainItLiesAtTheShopKeepersFeetWhereverHeWentMeanwhile) {
  SettingManager::Instance()->ClickGuide();
  Seconds(1.f);
  ASSERT_FLOAT_EQ(guide->visibility(), 0.f);
  Player& p = player();
  p.isCanMove = false;
  // He is moved 3.6 units while the guide is hidden, so an arrow that kept its old place would
  // fail the distance check below.
  p.transform().SetPosition(p.transform().position() + Vec3(3.f, 0.f, -2.f));
  SettingManager::Instance()->ClickGuide();
  // Stops at the first frame with any visibility. Checking later would give a lagging arrow time
  // to catch up and hide the error; the limit of 10 frames keeps the loop from running on if it
  // never shows.
  for (int frame = 0; frame < 10 && guide->visibility() == 0.f; ++frame) engine.Frame(kFrame);
  ASSERT_GT(guide->visibility(), 0.f) << "the frame it begins to show";
  const Vec3 arrow = scene->Find("/GoalGuide/Arrow")->transform().position();
  EXPECT_NEAR(platform::FlatDistance(arrow, p.transform().position()), guide->arrowDistance, 1e-3f);
  const Vec3 toGoal = glm::normalize(Vec3(guide->target().at - p.transform().position()) * Vec3(1, 0, 1));
  EXPECT_GT(glm::dot(Ahead(), toGoal), 0.99f);
  const Vec3 spot = scene->Find("/GoalGuide/Spot")->transform().position();
  EXPECT_LT(platform::FlatDistance(spot, guide->target().at), 1e-3f);
}

TEST_F(GuideInTheGame, AnExperiencedPlayerSeesItOnlyAfterStandingIdle) {
  // Lowers the threshold instead of buying buildings, so that the fresh store already counts as an
  // experienced player's.
  guide->experiencedBuildings = 1;  // the store has more bought already
  Player& p = player();
  p.isMove = true;
  p.isCanMove = false;
  p.transform().SetRotation(platform::LookRotation({1.f, 0.f, 0.f}));  // walking, but not towards the goal
  Seconds(1.f);
  EXPECT_FLOAT_EQ(guide->visibility(), 0.f);
  p.isMove = false;
  // Half a second short of the idle time the guide must still be hidden. The next second passes
  // the limit by about half a second, and as the fade may still be under way, only a visibility
  // above 0 is asked for.
  Seconds(guide->idleSeconds - 0.5f);
  EXPECT_FLOAT_EQ(guide->visibility(), 0.f);
  Seconds(1.f);
  EXPECT_GT(guide->visibility(), 0.f);
}

}  // namespace
