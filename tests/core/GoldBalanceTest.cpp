// The balance never goes below zero, played end to end: a drag that walks the shop keeper onto the service desk
// and then on toward a 220-gold area while the desk's dialog is open, and a hire tapped in that dialog. The drag
// held when the dialog opens steers no more, so the area never starts taking the gold the hire spends.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "bot/JoystickDriver.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "player/GestureController.h"
#include "player/Player.h"
#include "staff/WaiterManager.h"
#include "store/AreaController.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

platform::Vec2 Toward(const platform::SceneObject& from, const platform::SceneObject& to) {
  const platform::Vec3 d = to.transform().position() - from.transform().position();
  return {d.x, d.z};
}

TEST(GoldBalance, AHireUnderADragHeldOntoAnAreaNeverSpendsBelowZero) {
  RegisterGameTypes();
  platform::Engine engine;
  engine.System<platform::AdNetwork>().settings.fill = platform::AdFill::None;
  engine.saveStore().SaveInt(Key::GoldCoinNum, 210);
  engine.saveStore().SaveBool(Key::FirstGame, false);
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  ASSERT_TRUE(signin::CloseSignInDialog(engine));

  platform::Scene& scene = *engine.activeScene();
  platform::SceneObject& player = Player::Instance()->gameObject();
  platform::SceneObject& desk = *scene.Find("/World/Shops/Shop1/ServiceDesk");
  platform::SceneObject& area = *scene.Find("/World/Shops/Shop1/Areas/Area3");
  ASSERT_EQ(area.GetComponent<AreaController>()->RequireCost(), 220);
  platform::SceneObject& dialog = *UiManager::Instance()->ServiceDeskDialog();

  JoystickDriver finger(engine);
  for (int i = 0; i < 60 * 20 && !dialog.activeSelf(); ++i) {
    finger.Push(Toward(player, desk));
    engine.Frame(kFrame);
  }
  ASSERT_TRUE(dialog.activeSelf()) << "the shop keeper reached the service desk";
  // The same finger drags on toward the area, never lifted.
  const platform::Vec3 atDesk = player.transform().position();
  for (int i = 0; i < 60 * 4; ++i) {
    finger.Push(Toward(player, area));
    engine.Frame(kFrame);
  }
  EXPECT_NE(GestureController::Instance()->downType, DownType::Move) << "the held drag was lifted";
  EXPECT_LT(glm::length(player.transform().position() - atDesk), 0.5f) << "the shop keeper stood still";
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 210) << "no building took gold";
  finger.Release();
  engine.Frame(kFrame);

  auto* hire = dialog.Find("Content/ListContent")->GetChild(0)->Find("Hire/Upgrade")->GetComponent<platform::Button>();
  ASSERT_TRUE(TapButton(engine, *hire));
  for (int i = 0; i < 60 * 6; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(WaiterManager::Instance()->mWaiterData.data[0].unlock);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 60);
  EXPECT_EQ(engine.saveStore().LoadInt(Key::GoldCoinNum, -1), 60);
}

}  // namespace
