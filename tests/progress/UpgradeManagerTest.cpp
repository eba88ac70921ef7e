/*
 * Buys upgrades in the running game and checks their price, their effect and that they are still
 * there after a restart. Store starts the game on a temporary save with a chosen balance and
 * clears the sign-in dialog, so that the joystick and the buttons can be used. One test goes
 * through the dialog and measures real walking; the others call the upgrade manager directly and
 * read the values it sets. A restart is a second Store on the same file, made once the first has
 * gone out of scope.
 */
#include "progress/UpgradeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "bot/JoystickDriver.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "customers/CustomerCreateManager.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "staff/WaiterManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

std::string TempSave(const char* name) {
  const auto p =
      std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

struct Store {
  // A negative `gold` leaves the saved balance alone, which a restart needs; 0 or more overwrites
  // it. The values are written after the save is opened and before the scene loads, so the game
  // starts from them.
  explicit Store(const std::string& save, int gold = -1) {
    RegisterGameTypes();
    engine.System<platform::AdNetwork>().settings.fill = platform::AdFill::None;
    engine.OpenSaveStore(save);
    if (gold >= 0) engine.saveStore().SaveInt(Key::GoldCoinNum, gold);
    engine.saveStore().SaveBool(Key::FirstGame, false);
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    // An EXPECT, because gtest's ASSERT macros return from the function and can't be used in a
    // constructor.
    EXPECT_TRUE(signin::CloseSignInDialog(engine));
  }
  void Run(double seconds) {
    for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) engine.Frame(kFrame);
  }
  /// Metres the shop keeper walks in 0.4 s with the stick pushed all the way up, after 0.1 s to get going.
  float Stride() {
    JoystickDriver finger(engine);
    platform::SceneObject& player = Player::Instance()->gameObject();
    for (int i = 0; i < 6; ++i) {
      finger.Push({0.f, 1.f});
      engine.Frame(kFrame);
    }
    const platform::Vec3 from = player.transform().position();
    // The stick is pushed again before each frame. 24 frames at 60 a second make the 0.4 s, about
    // 3 m at a speed of 7.5.
    for (int i = 0; i < 24; ++i) {
      finger.Push({0.f, 1.f});
      engine.Frame(kFrame);
    }
    const float metres = glm::length(player.transform().position() - from);
    finger.Release();
    Run(0.2);
    // Back to where the measuring began, which is after the six warm-up frames and not where the
    // call found the player. The next stride then covers nearly the same ground, so the two can be
    // compared.
    player.transform().SetPosition(from);
    return metres;
  }
  /// Opens the upgrade dialog, taps row `row`'s buy button and closes the dialog with its ×.
  bool TapBuy(int row) {
    GameEvents::Of(engine).dialogWanted.Emit("UpgradeDialog");
    Run(0.5);
    platform::SceneObject* dialog = UiManager::Instance()->DialogObject("UpgradeDialog");
    auto* buy = dialog->Find("Content/ListContent")->GetChild(row)->Find("Hire/Upgrade")->GetComponent<platform::Button>();
    // Tells only how the tap went, not whether the purchase did; the caller checks the level and
    // the gold for that.
    const bool tapped = TapButton(engine, *buy);
    Run(0.5);
    auto* close = dialog->Find("Content/Close")->GetComponent<platform::Button>();
    EXPECT_TRUE(TapButton(engine, *close));
    Run(0.5);
    return tapped;
  }
  platform::Engine engine;
};

TEST(Upgrades, AWalkingUpgradeBoughtAtItsPriceSpeedsTheShopKeeperByItsFactorAndSurvivesARestart) {
  const std::string save = TempSave("upgrade-walk");
  float before = 0.f;
  int price = 0;
  float factor = 0.f;
  {
    Store store(save, 1000);
    const UpgradeRow& row = *UpgradeManager::Instance()->Row(UpgradeKind::PlayerSpeed);
    price = row.prices[0];
    factor = row.FactorAt(1);
    before = store.Stride();
    // Stops the test if the shop keeper hardly moved, as the strides below are divided by this
    // one.
    ASSERT_GT(before, 1.f);
    EXPECT_TRUE(store.TapBuy(0));
    EXPECT_EQ(UpgradeManager::Instance()->LevelOf(UpgradeKind::PlayerSpeed), 1);
    EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 1000 - price);
    EXPECT_NEAR(store.Stride() / before, factor, 0.02f);
  }
  // No gold is passed, so the balance checked below is the one the first game saved.
  Store again(save);
  EXPECT_EQ(UpgradeManager::Instance()->LevelOf(UpgradeKind::PlayerSpeed), 1) << "the level was saved";
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 1000 - price) << "with the gold";
  EXPECT_NEAR(again.Stride() / before, factor, 0.02f);
}

TEST(Upgrades, ABuyTheBalanceDoesNotCoverIsRefusedAndChangesNothing) {
  const std::string save = TempSave("upgrade-short");
  Store store(save, 100);
  UpgradeManager& upgrades = *UpgradeManager::Instance();
  const float speed = Player::Instance()->playerSpeed;
  EXPECT_FALSE(upgrades.BuyUpgrade(0));
  EXPECT_EQ(upgrades.LevelOf(UpgradeKind::PlayerSpeed), 0);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 100);
  EXPECT_EQ(Player::Instance()->playerSpeed, speed);
  // An absent record, not one with zero levels: a refused purchase doesn't write the save at all.
  EXPECT_TRUE(store.engine.saveStore().LoadJson("UpgradeData") == std::nullopt) << "nothing saved";
}

TEST(Upgrades, TheLevelsSetTheWaitersSpeedAndTheCustomersIntervalFromTheContentsValues) {
  const std::string save = TempSave("upgrade-all");
  float waiterSpeed = 0.f;
  {
    Store store(save, 100000);
    UpgradeManager& upgrades = *UpgradeManager::Instance();
    // Taken before anything is bought, as the base the factor is checked against after the
    // restart.
    waiterSpeed = WaiterManager::Instance()->waiters->GetChild(0)->GetComponent<platform::NavAgent>()->speed;
    // Three rows of five levels, 15 purchases in all, paid from the 100000 gold.
    for (int row = 0; row < 3; ++row)
      for (int level = 0; level < 5; ++level) ASSERT_TRUE(upgrades.BuyUpgrade(row));
    EXPECT_FALSE(upgrades.BuyUpgrade(0)) << "past the last level";
    EXPECT_TRUE(upgrades.AllBought());
  }
  Store restarted(save);
  const UpgradeManager& again = *UpgradeManager::Instance();
  EXPECT_TRUE(again.AllBought());
  // The factor of level 5 applies once to the base speed of 7.5. Applying each level's factor on
  // top of the last, or again on loading, would give another value.
  EXPECT_NEAR(Player::Instance()->playerSpeed, 7.5f * again.Row(UpgradeKind::PlayerSpeed)->FactorAt(5), 1e-3f);
  EXPECT_NEAR(WaiterManager::Instance()->waiters->GetChild(0)->GetComponent<platform::NavAgent>()->speed,
              waiterSpeed * again.Row(UpgradeKind::WaiterSpeed)->FactorAt(5), 1e-3f);
  const CustomerCreateManager* customers = nullptr;
  for (const auto& root : restarted.engine.activeScene()->roots())
    if (!customers) customers = root->GetComponentInChildren<CustomerCreateManager>(true);
  ASSERT_NE(customers, nullptr);
  // The factor scales the time between customers, so the base is the configured interval and not a
  // speed.
  EXPECT_NEAR(customers->createCustomerTime,
              Config::CreateCustomerTime * again.Row(UpgradeKind::CustomerInterval)->FactorAt(5), 1e-4f);
}

}  // namespace
