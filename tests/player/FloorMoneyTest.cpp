// The money on the floor in the real "Game" scene: kept in the save from its drop until its coin lands, so that a
// game killed at any moment finds every pile again, with its worth and where it lay, and pays none twice; joined into
// fewer, taller piles once the floor around a dropper is crowded; and read back warily from a damaged save.
#include "player/FloorMoney.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "engagement/EngagementFixture.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "player/FloorMoneyData.h"
#include "player/MoneyPiles.h"
#include "player/Player.h"
#include "player/Price.h"
#include "staff/WaiterManager.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
/// On the doormat, out of reach of the money the customers drop.
constexpr Vec3 kDoormat{0.f, 0.f, 0.f};

/// Two piles are the same money when they are worth the same and lie within a millimetre (the record's grain).
bool SamePile(const FloorPile& a, const FloorPile& b) {
  return a.price == b.price && std::abs(a.spot.x - b.spot.x) < 2e-3f && std::abs(a.spot.z - b.spot.z) < 2e-3f;
}

std::int64_t Total(const std::vector<FloorPile>& piles) {
  std::int64_t sum = 0;
  for (const FloorPile& p : piles) sum += p.price;
  return sum;
}

/// The game scene on a save file, the shop keeper parked on the doormat.
class FloorGame {
 public:
  explicit FloorGame(const std::string& save = {}) {
    RegisterGameTypes();
    if (!save.empty()) engine.OpenSaveStore(save);
    scene = &engine.scenes.LoadScene("Game");
    Player::Instance()->transform().SetPosition(kDoormat);
    engine.Frame(kFrame);
  }
  void Run(double seconds) {
    for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) engine.Frame(kFrame);
  }
  /// A fresh game hires nobody: the roster's first waiter joins as if hired before this start.
  void HireTheFirstWaiter() {
    WaiterManager& waiters = WaiterManager::Require();
    waiters.mWaiterData.data.at(0).unlock = true;
    waiters.InitWaiter();
  }
  /// The waiters stop serving; the customers already paying finish.
  void SendTheWaitersHome() {
    for (const auto& waiter : scene->Find("/World/Shops/Shop1/Waiters")->children()) waiter->SetActive(false);
    Run(3.0);
  }
  /// Every pile that has landed, as it lies.
  std::vector<FloorPile> Landed() const {
    std::vector<FloorPile> out;
    for (SceneObject* pile : scene->FindWithTag("GroundMoney"))
      out.push_back({pile->transform().position(), pile->GetComponent<Price>()->price, 1});
    return out;
  }
  int Gold() const { return GameManager::Instance()->GoldCoinNum(); }
  /// A spot on the store's floor from which money is dropped, as a customer at its counter point drops it.
  SceneObject& Dropper(Vec3 at) {
    auto object = std::make_unique<SceneObject>("Dropper");
    SceneObject& dropper = *object;
    scene->AddRoot(std::move(object));
    dropper.transform().SetPosition(at);
    return dropper;
  }
  /// A sale's payment, in one transaction as a customer's.
  void Sell(SceneObject& dropper, int price) {
    platform::SaveStore::Transaction sale(engine.saveStore());
    MoneyPiles::Drop(dropper, price, Config::CustomerDropMoneyNum, [&dropper] {
      return BaseUtils::GetMoneyDownPos(dropper.transform(), Config::CustomerDropMoneyScope);
    });
    sale.Commit();
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
};

}  // namespace

// --- The record ----------------------------------------------------------------------------------------------------

TEST(FloorMoneyData, ReadsBackWhatItWritesToTheMillimetre) {
  const FloorMoneyData data{{{{1.23456f, 0.f, -7.5f}, 37, 1}, {{-0.0004f, 0.02f, 12.f}, 0, 5}}};
  std::string why;
  const auto back = FloorMoneyData::FromJson(data.ToJson(), why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->piles.size(), 2u);
  EXPECT_NEAR(back->piles[0].spot.x, 1.235f, 1e-6f);
  EXPECT_EQ(back->piles[0].price, 37);
  EXPECT_EQ(back->piles[1].stack, 5);
  EXPECT_EQ(back->Total(), 37);
}

TEST(FloorMoneyData, RefusesWhatIsNotMoneyOnAFloor) {
  struct Case {
    const char* record;
    const char* why;
  } cases[] = {
      {R"([1, 2, 3])", "has no list \"piles\""},
      {R"({"piles": {}})", "has no list \"piles\""},
      {R"({"piles": [[0, 0, 0, 5]]})", "has pile 0 that is not five numbers"},
      {R"({"piles": [[0, 0, 0, 5, 1], [0, "0", 0, 5, 1]]})", "has pile 1 that has a spot that is not a place on the floor"},
      {R"({"piles": [[1e9, 0, 0, 5, 1]]})", "has pile 0 that has a spot that is not a place on the floor"},
      {R"({"piles": [[0, 0, 0, -5, 1]]})", "has pile 0 that has a price that is not a whole amount"},
      {R"({"piles": [[0, 0, 0, 2147483648, 1]]})", "has pile 0 that has a price that is not a whole amount"},
      {R"({"piles": [[0, 0, 0, 2.5, 1]]})", "has pile 0 that has a price that is not a whole amount"},
      {R"({"piles": [[0, 0, 0, 5, 0]]})", "has pile 0 that has a stack that is not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    std::string why;
    EXPECT_FALSE(FloorMoneyData::FromJson(nlohmann::json::parse(c.record), why));
    EXPECT_EQ(why, c.why);
  }
}

TEST(FloorMoney, ADamagedRecordIsKeptAsideAndTheFloorStartsEmpty) {
  fixture::SaveFile save("floor-damaged");
  fixture::PutRaw(save.path, "FloorMoney", R"({"piles": [[0, 0, 2, 50, 1], [0, 0, 3, -50, 1]]})");
  std::vector<std::string> log;
  const int listener = platform::Log::AddListener([&log](std::string_view line) { log.emplace_back(line); });
  {
    FloorGame game(save.path);
    EXPECT_TRUE(game.scene->FindWithTag("GroundMoney").empty());
    EXPECT_EQ(game.engine.saveStore().LoadRecord("FloorMoney.unreadable", nullptr)["piles"][1][3], -50);
  }
  platform::Log::RemoveListener(listener);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "SAVE: record \"FloorMoney\" has pile 1 that has a price that is not a whole amount; kept aside "
                      "as \"FloorMoney.unreadable\"; using the default"),
            log.end());
}

// --- A game killed with money on the floor -------------------------------------------------------------------------

// A child plays a minute in which a waiter serves and nobody collects, writes down the balance and every pile lying
// on the floor, lets the shop keeper stand among the piles for a number of frames, and is killed.
struct KillCase {
  const char* when;
  int collectFor;   // frames the shop keeper stands among the piles before the kill
  bool coinLanded;  // by then the gold of what he picked up has reached the balance
};

class FloorMoneyKilled : public ::testing::TestWithParam<KillCase> {};

TEST_P(FloorMoneyKilled, TheNextStartHasEveryPileOnTheFloorOrInTheBalanceOnce) {
  const KillCase& c = GetParam();
  fixture::SaveFile save("floor-killed-" + std::to_string(c.collectFor));
  const std::string seen = save.path + ".seen.json";
  const pid_t child = fork();
  if (child == 0) {
    platform::Log::SetQuiet(true);
    auto* game = new FloorGame(save.path);  // never closed: the process dies with it
    game->HireTheFirstWaiter();
    game->Run(60.0);
    game->SendTheWaitersHome();
    nlohmann::json out;
    out["gold"] = game->Gold();
    out["piles"] = nlohmann::json::array();
    const std::vector<FloorPile> piles = game->Landed();
    for (const FloorPile& p : piles) out["piles"].push_back({p.spot.x, p.spot.z, p.price});
    std::ofstream(seen) << out.dump();
    if (c.collectFor > 0 && !piles.empty()) {
      Player::Instance()->transform().SetPosition(piles.front().spot);
      for (int i = 0; i < c.collectFor; ++i) game->engine.Frame(kFrame);
    }
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed";
  nlohmann::json before;
  std::ifstream(seen) >> before;
  std::filesystem::remove(seen);
  std::vector<FloorPile> lay;
  for (const auto& p : before["piles"]) lay.push_back({{p[0].get<float>(), 0.f, p[1].get<float>()}, p[2].get<int>(), 1});
  ASSERT_GE(lay.size(), 8u) << "a minute of sales left money on the floor";
  const int goldBefore = before["gold"];

  platform::Log::SetQuiet(true);
  FloorGame game(save.path);
  platform::Log::SetQuiet(false);
  const std::vector<FloorPile> again = game.Landed();
  EXPECT_EQ(game.Gold() + Total(again), goldBefore + Total(lay)) << "no gold made or lost";
  std::vector<FloorPile> missing = lay;
  for (const FloorPile& p : again) {
    auto same = std::find_if(missing.begin(), missing.end(), [&p](const FloorPile& q) { return SamePile(p, q); });
    ASSERT_NE(same, missing.end()) << "a pile at " << p.spot.x << ", " << p.spot.z << " worth " << p.price
                                   << " that did not lie there";
    missing.erase(same);
  }
  EXPECT_EQ(game.Gold() - goldBefore, Total(missing)) << "what is no longer on the floor is in the balance";
  if (c.coinLanded)
    EXPECT_FALSE(missing.empty()) << "the shop keeper was paid for what he picked up";
  else
    EXPECT_TRUE(missing.empty()) << "what he had picked up but was not paid for lies where it lay";
}

INSTANTIATE_TEST_SUITE_P(FloorMoney, FloorMoneyKilled,
                         ::testing::Values(KillCase{"WithNobodyNearTheMoney", 0, false},
                                           KillCase{"WhilePilesFlyToTheShopKeeper", 4, false},
                                           KillCase{"WhileTheirCoinsFlyToTheBalance", 24, false},
                                           KillCase{"AfterTheCoinsLanded", 90, true}),
                         [](const auto& info) { return std::string(info.param.when); });

// --- A crowded floor -----------------------------------------------------------------------------------------------

TEST(FloorMoney, OnACrowdedFloorNewMoneyJoinsTheLyingPilesAndTheShopKeeperCollectsItAll) {
  FloorGame game;
  SceneObject& counter = game.Dropper({0.f, 0.f, 8.f});
  const int goldBefore = game.Gold();
  constexpr int kPrice = 37;  // not a multiple of four: the last pile of each sale carries the remainder
  auto sell = [&](int sales) {
    for (int i = 0; i < sales; ++i) {
      game.Sell(counter, kPrice);
      game.Run(0.5);
    }
  };
  sell(2);
  EXPECT_EQ(game.Landed().size(), 8u) << "four piles a sale while the floor is not crowded";
  sell(8);
  const size_t afterTen = game.Landed().size();
  sell(20);
  const std::vector<FloorPile> lying = game.Landed();
  EXPECT_EQ(lying.size(), afterTen) << "the floor around the counter takes no more piles";
  EXPECT_LE(lying.size(), size_t(FloorMoney::CrowdedPiles));
  EXPECT_EQ(Total(lying), 30 * kPrice) << "every sale's gold is on the floor";
  EXPECT_EQ(FloorMoney::Instance()->Data().Total(), 30 * kPrice) << "and in the record";
  game.Sell(counter, 0);  // saves the floor again, now that the last sale's money has joined its piles
  EXPECT_EQ(game.engine.saveStore().LoadRecord("FloorMoney", nullptr)["piles"].size(), lying.size() + 4)
      << "the piles lying, and the four of nothing flying to them";
  float tallest = 1.f;
  for (SceneObject* pile : game.scene->FindWithTag("GroundMoney")) {
    tallest = std::max(tallest, pile->transform().localScale().y);
    EXPECT_LE(pile->transform().localScale().y, 1.f + FloorMoney::LayerHeight * (FloorMoney::StackShown - 1));
  }
  EXPECT_GT(tallest, 1.f) << "joined piles grow";

  // The shop keeper walks over the spot: every pile flies in, and its coin lands.
  for (float x : {-2.5f, 0.f, 2.5f})
    for (float z : {-2.5f, 0.f, 2.5f}) {
      Player::Instance()->transform().SetPosition(counter.transform().position() + Vec3(x, 0.f, z));
      game.Run(0.3);
    }
  game.Run(2.0);
  EXPECT_TRUE(game.Landed().empty());
  EXPECT_EQ(game.Gold() - goldBefore, 30 * kPrice);
  EXPECT_EQ(game.engine.saveStore().LoadInt("GoldCoinNum", -1), game.Gold());
  EXPECT_TRUE(FloorMoney::Instance()->Data().piles.empty());
}

TEST(ChooseJoinPile, JoinsTheNearestPileOnceTheDroppersSquareIsCrowded) {
  auto at = [](float x, float z, int price = 10) { return FloorPile{{x, 0.f, z}, price, 1}; };
  const std::vector<FloorPile> three{at(1.f, 1.f), at(-2.f, 0.f), at(0.f, 3.f)};
  const std::vector<FloorPile> threeAndFar{at(1.f, 1.f), at(-2.f, 0.f), at(0.f, 3.f), at(9.f, 0.f)};
  const std::vector<FloorPile> oneFull{at(1.f, 1.f, 2147483640), at(-2.f, 0.f), at(0.f, 3.f)};
  struct Case {
    const char* name;
    const std::vector<FloorPile>& lying;
    Vec3 spot;
    int crowded;
    int expected;
  } cases[] = {
      {"fewer than crowded: a pile of its own", three, {0.f, 0.f, 2.5f}, 4, -1},
      {"crowded: the pile nearest to where it lands", three, {0.f, 0.f, 2.5f}, 3, 2},
      {"a pile outside the square does not crowd it", threeAndFar, {8.f, 0.f, 0.f}, 4, -1},
      {"a pile that cannot hold the sum is passed over", oneFull, {1.f, 0.f, 1.f}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseJoinPile(c.lying, {0.f, 0.f, 0.f}, c.spot, 10, 3.5f, c.crowded), c.expected);
  }
}
