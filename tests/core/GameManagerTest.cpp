/*
 * Checks the gold balance that GameManager keeps, using a real engine and save store, and the
 * loading screen that leads into the game scene. Tests of what survives a run open a store at a
 * temporary path in an inner scope, let that engine go, and read the same path through a second
 * engine. The manager reads its saved records while its object joins the scene, so a test must
 * save whatever it wants restored before it calls AddGameManager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include <stdexcept>
#include "app/GameTypes.h"
#include "core/LoadingManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"

using platform::SceneObject;

namespace {

// Fills the per-kind tables before the object joins the scene, so the manager finds them ready
// when it starts. The scene takes ownership, so the returned reference must not be used after the
// engine is gone.
GameManager& AddGameManager(platform::Scene& scene) {
  auto o = std::make_unique<SceneObject>("GameManager");
  auto& gm = o->AddComponent<GameManager>();
  gm.commodityHeight = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  gm.commodityIcons = {"icon_phone", "icon_ipad", "icon_laptop", "icon_monitor", "icon_tv"};
  scene.AddRoot(std::move(o));
  return gm;
}

// The process id keeps parallel runs apart. The "-wal" and "-shm" files that SQLite keeps beside a
// database go too, or an old log could be read into the new store. The same name gives the same
// path within a process, so each call wipes what the previous one left.
std::string TempSave(const char* name) {
  const auto p = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

}  // namespace

TEST(GameManager, RestoresTheSavedBalanceAndWritesItBack) {
  const std::string path = TempSave("gold");
  {
    platform::Engine engine;
    engine.OpenSaveStore(path);
    engine.saveStore().SaveInt("GoldCoinNum", 1234);
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    EXPECT_EQ(gm.GoldCoinNum(), 1234);
    // No save is asked for here: 1234 - 34 = 1200 must reach the store through the change itself.
    gm.AddGoldCoinNum(-34);
  }
  platform::Engine engine;
  engine.OpenSaveStore(path);
  EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", -1), 1200);
}

TEST(GameManager, GoldStillOwedWhenARunStopsIsCreditedAtTheNextStart) {
  const std::string path = TempSave("owed");
  {
    platform::Engine engine;
    engine.OpenSaveStore(path);
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    gm.AddGoldCoinNum(40);
    gm.OweGold(300);
    // 40 + 30 = 70 in hand and 300 - 30 = 270 still owed, so paying moves gold from the debt to
    // the balance.
    gm.PayOwedGold(30);  // one coin of the reward landed
    EXPECT_EQ(gm.GoldCoinNum(), 70);
    EXPECT_EQ(gm.owedGold, 270);
  }  // the run stops with nine coins still flying
  // The first start credits 70 + 270 = 340 and clears the debt in the store. The second start
  // would show 610 if that record had stayed.
  for (int start = 0; start < 2; ++start) {
    platform::Engine engine;
    engine.OpenSaveStore(path);
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    EXPECT_EQ(gm.GoldCoinNum(), 340) << "credited once, not at every start";
    EXPECT_EQ(gm.owedGold, 0);
    EXPECT_EQ(engine.saveStore().LoadInt("OwedGold", -1), 0);
  }
}

TEST(GameManager, KeyOneAddsTenThousandOnceAPress) {
  platform::Engine engine;
  GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
  // The key is not released in this test, so the second frame sees it held. Reacting to a held key
  // would give 20000.
  engine.input.PressKey("1");
  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);  // held, not pressed again
  EXPECT_EQ(gm.GoldCoinNum(), 10000);
  EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), 10000);
}

TEST(GameManager, PerKindTablesFollowTheKindRule) {
  platform::Engine engine;
  GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
  // Kinds without a row of their own, here NONE, 9 and -1, share the first row with PHONE.
  struct Case {
    CommodityType type;
    float height;
  } cases[] = {{CommodityType::NONE, 0.1f},   {CommodityType::PHONE, 0.1f},        {CommodityType::SDGTV, 0.5f},
               {CommodityType::LAPTOP, 0.3f}, {static_cast<CommodityType>(9), 0.1f}, {static_cast<CommodityType>(-1), 0.1f}};
  for (const Case& c : cases) EXPECT_EQ(gm.GetCommodityHeightForCommodityType(c.type), c.height);
  EXPECT_EQ(gm.GetCommodityIconForCommodityType(CommodityType::IPAD), "icon_ipad");
  // MONITOR is a real kind whose row is now cut off. That must throw and not fall back to the
  // first row as an unknown kind does.
  gm.commodityHeight.resize(2);
  EXPECT_THROW(gm.GetCommodityHeightForCommodityType(CommodityType::MONITOR), std::out_of_range);
}

// Spending is the one way to buy: it refuses without changing anything when the balance is short, and otherwise the
// caller's record and the balance are saved together.
TEST(GameManager, SpendGoldRefusesWhatTheBalanceDoesNotCoverAndCommitsTheRestWithItsRecord) {
  // Spending the whole balance is allowed, and an amount of 0 succeeds and still runs the record.
  // A negative amount is refused, since 500 - (-20) would raise the balance to 520.
  struct Case {
    int balance, amount;
    bool spent;
    int after;
  } cases[] = {{210, 150, true, 60}, {150, 150, true, 0}, {149, 150, false, 149},
               {0, 0, true, 0},      {0, 1, false, 0},    {500, -20, false, 500}};
  for (const Case& c : cases) {
    const std::string path = TempSave("spend");
    bool recorded = false;
    {
      platform::Engine engine;
      engine.OpenSaveStore(path);
      engine.saveStore().SaveInt("GoldCoinNum", c.balance);
      GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
      const bool spent = gm.SpendGold(c.amount, [&] {
        // The flag shows that the callback ran; the saved "Bought" shows, through the second
        // engine, that its write was committed.
        recorded = true;
        engine.saveStore().SaveBool("Bought", true);
      });
      EXPECT_EQ(spent, c.spent) << c.balance << " - " << c.amount;
      EXPECT_EQ(recorded, c.spent) << "the record is written only with the payment";
      EXPECT_EQ(gm.GoldCoinNum(), c.after);
    }
    platform::Engine engine;
    engine.OpenSaveStore(path);
    EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", -1), c.after);
    EXPECT_EQ(engine.saveStore().LoadBool("Bought", false), c.spent);
  }
}

TEST(GameManager, ARecordThatFailsLeavesTheBalanceAndTheSaveAsTheyWere) {
  const std::string path = TempSave("spend-fails");
  {
    platform::Engine engine;
    engine.OpenSaveStore(path);
    engine.saveStore().SaveInt("GoldCoinNum", 300);
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    EXPECT_THROW(gm.SpendGold(100,
                              [&] {
                                // The write comes before the throw, so the missing "Bought" at the
                                // end proves that it was undone, not that it was never made.
                                engine.saveStore().SaveBool("Bought", true);
                                throw std::runtime_error("no layout store");
                              }),
                 std::runtime_error);
    EXPECT_EQ(gm.GoldCoinNum(), 300);
  }
  platform::Engine engine;
  engine.OpenSaveStore(path);
  EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", -1), 300);
  EXPECT_FALSE(engine.saveStore().LoadBool("Bought", false));
}

// At a width of 1080 the match is (height - 1920) / 1080: 2400 gives 480 / 1080 and 4080 gives 2,
// so it is not capped at 1. The landscape sizes give 1, while the square one gives 0.
TEST(LoadingManager, MatchFollowsTheScreenHeight) {
  struct Case {
    int width, height;
    float match;
  } cases[] = {{540, 960, 0.f},  {1080, 1920, 0.f}, {1080, 2400, 480.f / 1080.f}, {1080, 3000, 1.f},
               {1080, 4080, 2.f}, {1280, 720, 1.f}, {2560, 1440, 1.f},             {960, 960, 0.f}};
  for (auto [width, height, match] : cases)
    EXPECT_FLOAT_EQ(AdaptiveMatch(width, height), match) << width << "x" << height;
}

TEST(LoadingManager, LoadsTheGameSceneAndTheBarJumpsFromNinetyToFull) {
  platform::Engine engine;
  RegisterGameTypes();
  engine.scenes.LoadScene("Loading");
  auto* bar = engine.activeScene()->Find("/LoadingCanvas/ProgressBar/Fill")->GetComponent<platform::Image>();
  std::vector<float> shown;
  for (int i = 0; i < 120 && engine.scenes.activeSceneName() == "Loading"; ++i) {
    engine.Frame(1.f / 60.f);
    // The bar belongs to the loading scene, and the frame just run may have replaced that scene,
    // so the name is checked again before the pointer is used.
    if (engine.scenes.activeSceneName() == "Loading") shown.push_back(bar->fillAmount());
  }
  EXPECT_EQ(engine.scenes.activeSceneName(), "Game");
  ASSERT_FALSE(shown.empty());
  // The full bar must be seen for at least one frame before the switch, with no value between 0.9
  // and 1 on the way.
  EXPECT_EQ(shown.back(), 1.f);
  for (float v : shown) EXPECT_TRUE(v <= 0.9f || v == 1.f) << v;
}

TEST(GameManager, ABalanceThatCannotBeReadIsKeptAsideNotReplacedSilently) {
  // One above the largest int, a fraction and a negative amount: each is valid JSON but no valid
  // balance.
  for (const char* stored : {"2147483648", "278.5", "-5"}) {
    SCOPED_TRACE(stored);
    platform::Engine engine;
    engine.saveStore().SaveRecord("GoldCoinNum", nlohmann::json::parse(stored));
    std::vector<std::string> lines;
    // Listening starts before the manager is added, because the record is read, and the complaint
    // logged, during that call.
    const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    platform::Log::RemoveListener(id);
    EXPECT_EQ(gm.GoldCoinNum(), 0);
    EXPECT_EQ(engine.saveStore().LoadRecord("GoldCoinNum.unreadable", nullptr), nlohmann::json::parse(stored));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("SAVE: record \"GoldCoinNum\" ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("kept aside as \"GoldCoinNum.unreadable\""), std::string::npos) << lines[0];
  }
}

TEST(GameManager, TheBalanceStopsAtZeroAndAtThe32BitLimitInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const struct {
    int start, add, expected;
  } cases[] = {{kMax - 5, 10000, kMax}, {kMax, 1, kMax}, {3, -10, 0}, {5, kMin, 0}, {100, -40, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " + " << c.add);
    platform::Engine engine;
    GameManager& gm = AddGameManager(engine.scenes.CreateScene("Game"));
    // The starting balance is added before the listener is set up, so only the second change can
    // put a line in the list.
    gm.AddGoldCoinNum(c.start);
    std::vector<std::string> lines;
    const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    gm.AddGoldCoinNum(c.add);
    platform::Log::RemoveListener(id);
    EXPECT_EQ(gm.GoldCoinNum(), c.expected);
    EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), c.expected);
    // The sum is taken in 64 bits so that it cannot wrap: kMax + 1 differs from the expected kMax
    // and calls for one log line, while 100 - 40 equals 60 and calls for none.
    const bool stopped = std::int64_t(c.start) + c.add != c.expected;
    EXPECT_EQ(lines.size(), stopped ? 1u : 0u);
    if (stopped && !lines.empty()) {
      EXPECT_EQ(lines[0], "GOLD: " + std::to_string(c.start) + " + " + std::to_string(c.add) + " stops at " +
                              std::to_string(c.expected));
    }
  }
}
