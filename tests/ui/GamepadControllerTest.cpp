// A game controller in the game scene on its own content: the stick walks the shop keeper through the joystick,
// and A, B and Start work the dialogs as taps on their buttons would.
#include "ui/GamepadController.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "player/GestureController.h"
#include "settings/SettingManager.h"
#include "staff/WaiterManager.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"
#include "warehouse/WarehouseManager.h"

using platform::GamepadButton;
using platform::SceneObject;

namespace {

// The step is fixed, so a test runs the same number of frames on any machine; Seconds() counts
// with the same rate of 60, and the two have to change together.
constexpr float kFrame = 1.f / 60.f;

// Tests call Start() first, since scene stays null until then. The sign-in dialog is then still
// open, which is why they go on with a push of B.
class GamepadInGame : public ::testing::Test {
 protected:
  GamepadInGame() {
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
  }
  ~GamepadInGame() override { platform::Log::SetQuiet(false); }

  void Start(platform::AdFill fill = platform::AdFill::Fill) {
    // Both ad settings go in before the scene loads, so that a request made during loading already
    // meets them.
    network.settings.fill = fill;
    network.settings.loadSeconds = 0.5f;
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    ASSERT_TRUE(signin::WaitForSignInDialog(engine));
    pad().SetConnected(true);
  }
  platform::Gamepad& pad() { return engine.input.gamepad; }
  void Seconds(float s) {
    // The added half rounds to the nearest frame instead of cutting down: 0.5 s gives int(30.5) =
    // 30 frames, 0.2 s gives 12.
    for (int i = 0, n = int(s * 60.f + 0.5f); i < n; ++i) engine.Frame(kFrame);
  }
  /// A press and a release, a frame apart, as a thumb makes them.
  void Push(GamepadButton button) {
    // The frame between press and release lets the controller see the button held; with both calls
    // before one frame the press could go unseen.
    pad().Press(button);
    engine.Frame(kFrame);
    pad().Release(button);
    Seconds(0.5f);  // a dialog opens or closes in 0.3 s
  }
  UiManager& ui() { return *UiManager::Instance(); }

  platform::Engine engine;
  // Bound from engine, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  platform::AdNetwork& network = engine.System<platform::AdNetwork>();
  platform::Scene* scene = nullptr;
};

TEST_F(GamepadInGame, BClosesTheOpenDialogAndStartOpensTheSettings) {
  Start();
  ASSERT_TRUE(ui().SignInDialog()->activeSelf());
  Push(GamepadButton::B);
  EXPECT_FALSE(ui().SignInDialog()->activeSelf());
  Push(GamepadButton::Start);
  EXPECT_TRUE(ui().SettingDialog()->activeSelf());
  Push(GamepadButton::Start);  // a dialog is open: Start does nothing more
  EXPECT_TRUE(ui().SettingDialog()->activeSelf());
  Push(GamepadButton::B);
  EXPECT_FALSE(ui().SettingDialog()->activeSelf());
  Push(GamepadButton::B);  // nothing open: nothing happens
  EXPECT_FALSE(ui().SettingDialog()->activeSelf());
}

TEST_F(GamepadInGame, AUnpluggedControllerDoesNothingAndThePluggedOneWorksAtOnce) {
  Start();
  // Closes the sign-in dialog first. Start does nothing while a dialog is open, so without this
  // the check below would pass even with the pad plugged in.
  Push(GamepadButton::B);
  pad().SetConnected(false);
  Push(GamepadButton::Start);
  EXPECT_FALSE(ui().SettingDialog()->activeSelf());
  pad().SetConnected(true);
  Push(GamepadButton::Start);
  EXPECT_TRUE(ui().SettingDialog()->activeSelf());
}

TEST_F(GamepadInGame, ThePadFocusesADialogsButtonsInTurnAndAPressesTheFocusedOne) {
  Start();
  Push(GamepadButton::B);
  Push(GamepadButton::Start);
  auto& controller = *ui().gameObject().GetComponent<GamepadController>();
  const auto buttons = DialogButtons(*ui().SettingDialog());
  ASSERT_GE(buttons.size(), 4u) << "the switches and the language arrows";
  EXPECT_EQ(controller.focused(), nullptr);
  // The switch is compared with its own earlier state, so the test holds whichever way the music
  // setting begins.
  const bool music = SettingManager::Instance()->IsOpenMusic();
  Push(GamepadButton::A);  // several buttons and none focused: the first takes the focus
  EXPECT_EQ(controller.focused(), buttons[0]);
  EXPECT_EQ(SettingManager::Instance()->IsOpenMusic(), music);
  EXPECT_GT(buttons[0]->transform().localScale().x, 1.05f) << "the focused button stands out";
  // Down moves the focus from the first button to the second and Up brings it back, so one check
  // covers both directions.
  Push(GamepadButton::DpadDown);
  Push(GamepadButton::DpadUp);
  ASSERT_EQ(controller.focused(), buttons[0]);
  EXPECT_EQ(buttons[0]->gameObject().name(), "Switch") << "the music switch, the first in reading order";
  Push(GamepadButton::A);
  EXPECT_NE(SettingManager::Instance()->IsOpenMusic(), music);
  Push(GamepadButton::DpadDown);
  EXPECT_EQ(controller.focused(), buttons[1]);
  EXPECT_NEAR(buttons[0]->transform().localScale().x, 1.f, 1e-4f) << "the focus gave its scale back";
  Push(GamepadButton::B);
  EXPECT_EQ(controller.focused(), nullptr);
}

TEST_F(GamepadInGame, AWithOneButtonOnOfferPressesIt) {
  Start(platform::AdFill::None);  // no ad ever ready: the ad buttons stay inert
  Push(GamepadButton::B);
  // Gold for the tablets, the cheapest kind still locked, and for no other.
  auto& tablets = WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD);
  // Adding the difference leaves exactly the price: at a price of 100 and a balance of 30 it adds
  // 70. The balance of 0 at the end then shows that the price was taken once.
  GameManager::Instance()->AddGoldCoinNum(tablets.price - GameManager::Instance()->GoldCoinNum());
  ui().ShowWarehouseDialog({CommodityType::PHONE, CommodityType::IPAD, CommodityType::LAPTOP, CommodityType::MONITOR,
                            CommodityType::SDGTV},
                           scene->Find("/World/Shops/Shop1"));
  Seconds(0.5f);
  ASSERT_EQ(DialogButtons(*ui().WarehouseDialog()).size(), 1u) << "only the tablets' price";
  ASSERT_FALSE(tablets.unlock);
  // With a single button one push is enough, where a dialog with several spends the first push on
  // giving the focus.
  Push(GamepadButton::A);
  EXPECT_TRUE(tablets.unlock);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 0);
}

TEST_F(GamepadInGame, TheLeftStickWalksTheShopKeeperThroughTheJoystick) {
  Start();
  Push(GamepadButton::B);
  SceneObject& keeper = *scene->Find("/Player");
  const platform::Vec3 from = keeper.transform().position();
  // The stick keeps this position through every following frame until it is set again.
  pad().SetLeftStick({1.f, 0.f});
  Seconds(1.f);
  EXPECT_EQ(GestureController::Instance()->downType, DownType::Move) << "the joystick is dragged";
  EXPECT_GT(GestureController::Instance()->Horizontal(), 0.f);
  EXPECT_GT(keeper.transform().position().x - from.x, 1.f) << "to the right of the screen";
  pad().SetLeftStick({0.f, 0.f});
  // Twelve frames let the joystick be released before the resting place is measured.
  Seconds(0.2f);
  EXPECT_EQ(GestureController::Instance()->downType, DownType::Up);
  const platform::Vec3 stopped = keeper.transform().position();
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(keeper.transform().position() - stopped), 0.f, 0.05f);
}

TEST_F(GamepadInGame, NothingAnswersWhileAFullScreenAdShows) {
  Start();
  Push(GamepadButton::B);
  Push(GamepadButton::Start);
  ASSERT_TRUE(ui().SettingDialog()->activeSelf());
  // The two pushes before this ran 62 frames, just over a second, against a load time of 0.5 s, so
  // an ad can be ready by now.
  WaiterManager::Instance()->LookAds();
  engine.Frame(kFrame);
  ASSERT_NE(network.showing(), nullptr);
  Push(GamepadButton::B);
  EXPECT_TRUE(ui().SettingDialog()->activeSelf()) << "the dialog under the ad stays";
  network.CloseFullScreen();
  Seconds(0.5f);
  // The same push that was ignored under the ad now closes the dialog, which shows that the ad
  // alone held it back.
  Push(GamepadButton::B);
  EXPECT_FALSE(ui().SettingDialog()->activeSelf());
}

}  // namespace
