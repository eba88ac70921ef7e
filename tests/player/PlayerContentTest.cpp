// The shop keeper's content as the game loads it: the player, HUD, product, money and counter templates.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "player/Commodity.h"
#include "player/GestureController.h"
#include "player/Player.h"
#include "player/Price.h"
#include "store/CommodityCounter.h"
#include "ui/UiManager.h"
#include "support/SignInDialog.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Loads the real "Game" scene with no save file opened, so the balance starts at 0 and the tests
// can compare it with plain amounts. The types are registered before the scene is loaded, and one
// frame runs before a test looks at anything.
class PlayerContentTest : public ::testing::Test {
 protected:
  PlayerContentTest() {
    RegisterGameTypes();
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    player = Player::Instance();
  }
  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a product that falls just short of a whole
    // number loses none: 0.5 s gives 30 frames.
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }

  platform::Engine engine;
  Player* player = nullptr;
};

}  // namespace

TEST_F(PlayerContentTest, TheGameSceneWiresTheShopKeeperHudAndTables) {
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->gameObject().CompareTag("Player"));
  EXPECT_TRUE(player->anim && player->anim->HasParameter("Move") && player->anim->HasParameter("Serve"));
  // The carried stack's parent stays hidden while the player holds nothing; the counter test below
  // sees it shown.
  EXPECT_FALSE(player->Content()->activeSelf());
  ASSERT_NE(UiManager::Instance(), nullptr);
  EXPECT_EQ(UiManager::Instance()->goldCoinText->text, "0");
  const GameManager& game = *GameManager::Instance();
  const char* kinds[] = {"Phone", "Ipad", "Laptop", "Monitor", "Sdgtv"};
  for (int k = 0; k < 5; ++k) {
    // The kinds count from 1 in CommodityType, hence k + 1 against an array that counts from 0.
    const SceneObject* product = game.GetCommodityTemplate(CommodityType(k + 1));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->name(), kinds[k]);
    EXPECT_EQ(product->GetComponent<Commodity>()->type, CommodityType(k + 1));
  }
  ASSERT_NE(game.MoneyTemplate(), nullptr);
  EXPECT_NE(game.MoneyTemplate()->GetComponent<Price>(), nullptr);
  EXPECT_NE(game.MoneyTemplate()->Find("Trail"), nullptr);
}

TEST_F(PlayerContentTest, AFingerOnTheScreenBringsUpTheJoystickAndWalksThePlayer) {
  ASSERT_TRUE(signin::CloseSignInDialog(engine)) << "the day's sign-in opens first; a drag held under it would be lifted";
  const Vec3 start = player->transform().position();
  engine.input.QueuePointer({platform::PointerEvent::Kind::Down, {270.f, 300.f}, 0});
  // The press gets a frame of its own, so the joystick is up before the drag arrives.
  engine.Frame(kFrame);
  ASSERT_NE(GestureController::Instance(), nullptr);
  engine.input.QueuePointer({platform::PointerEvent::Kind::Drag, {270.f, 400.f}, 0});
  // Only one drag event is queued for these 30 frames: a finger held still away from where it went
  // down keeps the player walking. Dragging up the screen walks towards +z.
  Run(0.5f);
  EXPECT_EQ(GestureController::Instance()->downType, DownType::Move);
  EXPECT_GT(player->transform().position().z, start.z + 2.f);
  engine.input.QueuePointer({platform::PointerEvent::Kind::Up, {270.f, 400.f}, 0});
  engine.Frame(kFrame);
  EXPECT_FALSE(player->isMove);
}

TEST_F(PlayerContentTest, CollectedMoneyReachesTheBalanceThroughItsCoin) {
  SceneObject& money = *ObjectPool::Instance().Spawn(GameManager::Instance()->MoneyTemplate(), "Money",
                                                     GameManager::Instance()->Content());
  money.transform().SetPosition(player->transform().position() + Vec3(1.f, 0.25f, 0.f));
  money.SetTag("GroundMoney");
  // Tag, place and price are all set before the next frame, the first in which the player can pick
  // the pile up.
  money.GetComponent<Price>()->price = 15;
  Run(0.5f);
  EXPECT_FALSE(money.activeSelf());
  EXPECT_EQ(player->getMoneyText->text, "+$15");
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 0);  // the coin is still flying
  // The balance is credited when the coin lands, not at pickup, so it reads 0 after the first half
  // second and 15 after the second.
  Run(0.5f);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 15);
  EXPECT_EQ(UiManager::Instance()->goldCoinText->text, "15");
}

TEST_F(PlayerContentTest, TheCounterTemplateStacksItsKindOnThePlate) {
  auto counterObject = engine.content.Instantiate("CommodityCounter");
  counterObject->GetComponent<CommodityCounter>()->commodityType = CommodityType::LAPTOP;
  counterObject->transform().SetPosition(player->transform().position() + Vec3(0.f, 0.f, 1.2f));
  // Adding the counter to the scene gives up ownership and leaves counterObject null, so its kind
  // and position have to be set first.
  engine.activeScene()->AddRoot(std::move(counterObject));
  Run(2.f);
  // An assertion that stops the test, because the lines below index the second product.
  ASSERT_EQ(player->commodityList.size(), 2u);
  EXPECT_TRUE(player->Content()->activeSelf());
  Run(0.5f);
  const float laptop = GameManager::Instance()->GetCommodityHeightForCommodityType(CommodityType::LAPTOP);
  // The second product rests one laptop's height above the 0.015 base offset, so the stack's
  // spacing follows the height of the kind carried.
  EXPECT_NEAR(player->commodityList[1]->transform().localPosition().y, 0.015f + laptop, 1e-4f);
  EXPECT_EQ(player->commodityList[1]->GetComponent<Commodity>()->type, CommodityType::LAPTOP);
}
