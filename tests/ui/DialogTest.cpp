// The dialog side of UiManager: the shared opening and closing animation on a dialog built in code, the five
// dialogs of the game's own content with the heads-up buttons that open them, and the first-game guide.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessProcess.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/SceneObject.h"
#include "platform/SpriteCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"
#include "ui/UiManager.h"
#include "support/SignInDialog.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

// Tests dialogs in two settings: DialogAnimation builds one bare dialog in code to check the
// animation, and GameDialogs loads the "Game" scene to check layout, buttons, sounds and the
// unlock sequence. Time moves in frames of 1/60 s, so each check sits at a known point of an
// animation. GameDialogs closes the sign-in dialog in its constructor, because that dialog would
// cover whatever a test wants to press. The guide tests create their own engines instead, since
// they must see the game before that dialog is closed, and one of them carries a save file from
// one engine to the next.
constexpr float kFrame = 1.f / 60.f;

/// One dialog as the content lays it out: a backdrop Image at the root, its panel "Content"; inactive, as the
/// content leaves it before its first opening.
class DialogAnimation : public ::testing::Test {
 protected:
  DialogAnimation() {
    // Nothing hands this dialog to the manager: the object's name is what links them. It is also
    // in the scene before the manager is added.
    auto dialogObject = std::make_unique<SceneObject>("SettingDialog");
    backdrop = &dialogObject->AddComponent<platform::Image>();
    backdrop->color = {0.2f, 0.4f, 0.6f, 1.f};  // what the content drew; the first opening puts it at rest
    content = &dialogObject->CreateChild("Content");
    dialogObject->AddComponent<Dialog>();
    dialogObject->SetActive(false);
    dialog = &scene.AddRoot(std::move(dialogObject));
    auto managerObject = std::make_unique<SceneObject>("UiManager");
    ui = &managerObject->AddComponent<UiManager>();
    scene.AddRoot(std::move(managerObject));
    engine.Frame(kFrame);
  }

  void Run(float seconds) {
    // The added half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 0.35 s gives 21 frames, not 20.
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }
  float PanelScale() const { return content->transform().localScale().x; }

  platform::Engine engine;
  // Initialised from `engine`, so it must stay declared after it. The constructor body then finds
  // the scene ready.
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  SceneObject* dialog = nullptr;
  SceneObject* content = nullptr;
  platform::Image* backdrop = nullptr;
  UiManager* ui = nullptr;
};

}  // namespace

TEST_F(DialogAnimation, OpensInTheShowTimeAndClosesBackwardToRest) {
  ui->ShowSettingDialog();
  EXPECT_TRUE(dialog->activeSelf());
  // Checked before any frame has run, so it is the call itself that replaces the content's colour.
  EXPECT_EQ(backdrop->color, platform::Color(0.f, 0.f, 0.f, 0.f)) << "the first opening starts at rest";
  Run(0.1f);
  EXPECT_GT(PanelScale(), 0.f);
  EXPECT_LT(PanelScale(), 1.f);
  // Together with the 0.1 s above this makes 0.35 s, just past the 0.3 s an opening takes.
  Run(0.25f);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  EXPECT_FLOAT_EQ(backdrop->color.w, ui->dialogFadeValue);
  EXPECT_EQ(backdrop->color.x, 0.f) << "the backdrop is black";

  ui->HideSettingDialog();
  // 0.2 s is inside the closing time; the next 0.15 s carry it past the end, and only then is the
  // object switched off.
  Run(0.2f);
  EXPECT_TRUE(dialog->activeSelf()) << "still closing";
  Run(0.15f);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FLOAT_EQ(PanelScale(), 0.f);
  EXPECT_FLOAT_EQ(backdrop->color.w, 0.f);

  // A second round shows that closing left the sequence usable and that it runs forward again from
  // rest.
  ui->ShowSettingDialog();
  Run(0.35f);
  EXPECT_TRUE(dialog->activeSelf()) << "the kept sequence opens it again";
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
}

TEST_F(DialogAnimation, ClosingBeforeTheFirstOpeningChangesNothing) {
  // 0.7 is neither the rest scale 0 nor the open scale 1, so a close that touched the panel in
  // either direction would show.
  content->transform().SetLocalScale(Vec3(0.7f));
  ui->HideSettingDialog();
  Run(0.5f);
  EXPECT_FALSE(ui->FindDialog("SettingDialog")->Sequence()) << "no sequence is made by a close";
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FLOAT_EQ(PanelScale(), 0.7f);
  EXPECT_EQ(backdrop->color, platform::Color(0.2f, 0.4f, 0.6f, 1.f));
}

TEST_F(DialogAnimation, ClosingWhileOpeningReversesFromWhereItIs) {
  ui->ShowSettingDialog();
  Run(0.1f);
  // Six frames in, the panel is partly grown; this is the value the reversal has to start from.
  const float reached = PanelScale();
  ui->HideSettingDialog();
  engine.Frame(kFrame);
  EXPECT_LT(PanelScale(), reached) << "it turns back at once";
  EXPECT_TRUE(dialog->activeSelf());
  // With the single frame above, seven frames have passed since the close. That is enough to undo
  // six frames of opening but far from the 18 of a full closing.
  Run(0.1f);
  EXPECT_FALSE(dialog->activeSelf()) << "back at rest after the 0.1 s it had run, not a full 0.3 s";
}

TEST_F(DialogAnimation, OpeningAnOpenDialogLeavesItsAnimationAlone) {
  ui->ShowSettingDialog();
  Run(0.4f);
  ui->ShowSettingDialog();
  // One frame is enough to tell: an opening that had started over would now have the panel well
  // below full size.
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  EXPECT_TRUE(ui->FindDialog("SettingDialog")->Sequence().IsComplete());
}

namespace {

/// The game scene of the real content, its interface laid out, after the player has closed the sign-in dialog
/// that opens by itself.
class GameDialogs : public ::testing::Test {
 protected:
  GameDialogs() {
    RegisterGameTypes();
    // No advertisement ever loads while the sign-in dialog is being closed, and no banner moves the layout.
    engine.System<platform::AdNetwork>().settings.fill = platform::AdFill::None;
    // The ad settings above are in place before the scene loads, so no ad can have arrived by the
    // time it starts.
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    ui = UiManager::Instance();
    // ASSERT macros cannot be used in a constructor, so a failure here is recorded and the test
    // body still runs.
    EXPECT_TRUE(signin::CloseSignInDialog(engine));
  }

  SceneObject* Find(const std::string& path) const { return engine.activeScene()->Find(path); }
  // Null both when nothing is at `path` and when the object there has no Button.
  platform::Button* ButtonAt(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<platform::Button>() : nullptr;
  }
  /// Taps the button at `path` as a finger would and lets the dialogs animate.
  bool Tap(const std::string& path) {
    platform::Button* button = ButtonAt(path);
    // False also when the button exists but cannot be pressed. No animation time passes in that
    // case.
    if (!button || !TapButton(engine, *button)) return false;
    // Half a second, longer than the 0.3 s a dialog needs to open or close.
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    return true;
  }

  // Mutable so that the const lookup helpers can work through it.
  mutable platform::Engine engine;
  UiManager* ui = nullptr;
};

struct DialogCase {
  const char* dialog;
  const char* openButton;  // on the heads-up display; empty when another part of the game opens it
  std::vector<const char*> rowPaths;  // under every row of the list
  const char* list;
};

// Expected layout of the five dialogs. The two without an open button are skipped by the heads-up
// test, and the settings dialog has no rows, so only the presence of its list is checked.
const DialogCase kDialogs[] = {
    {"WarehouseDialog", "", {"IconBg/Icon", "Title", "Money", "Hired", "Hire", "Hire/Upgrade", "Hire/Upgrade/Text",
                             "Hire/LookAds", "Hire/LookAds/Loading"}, "Content/ListContent"},
    {"ServiceDeskDialog", "", {"Title", "IconBg/Icon", "Hired", "Hire", "Hire/Upgrade", "Hire/Upgrade/Text",
                               "Hire/LookAds", "Hire/LookAds/Text", "Hire/LookAds/Loading"}, "Content/ListContent"},
    {"DailyTaskDialog", "/Canvas/UiContent/DailyTaskButton",
     {"Title", "Progress", "Reward/Text", "Undone", "Skip", "Skip/Loading", "Receive", "Receive/Text"},
     "Content/TaskContent"},
    {"SignInDialog", "/Canvas/UiContent/SignInButton", {"Mask", "Title", "Num"}, "Content/Content"},
    {"SettingDialog", "/Canvas/UiContent/SettingButton", {}, "Content"},
};

}  // namespace

TEST_F(GameDialogs, EveryDialogRestsClosedWithTheLayoutItsOwnerLooksUp) {
  const std::pair<const char*, SceneObject*> fields[] = {
      {"WarehouseDialog", ui->WarehouseDialog()}, {"ServiceDeskDialog", ui->ServiceDeskDialog()},
      {"DailyTaskDialog", ui->DailyTaskDialog()}, {"SignInDialog", ui->SignInDialog()},
      {"SettingDialog", ui->SettingDialog()}};
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.dialog);
    SceneObject* dialog = Find(std::string("/Canvas/") + c.dialog);
    ASSERT_NE(dialog, nullptr);
    // This holds for the sign-in dialog too, because the fixture has already closed it.
    EXPECT_FALSE(dialog->activeSelf());
    auto* backdrop = dialog->GetComponent<platform::Image>();
    ASSERT_NE(backdrop, nullptr);
    // Without this the backdrop would let presses through to what lies under it.
    EXPECT_TRUE(backdrop->raycastTarget);
    EXPECT_NE(ButtonAt(std::string("/Canvas/") + c.dialog + "/Content/Close"), nullptr);
    SceneObject* list = dialog->Find(c.list);
    ASSERT_NE(list, nullptr);
    if (!c.rowPaths.empty()) {
      EXPECT_FALSE(list->children().empty());
    }
    for (const auto& row : list->children())
      for (const char* path : c.rowPaths) EXPECT_NE(row->Find(path), nullptr) << row->name() << "/" << path;
  }
  // Compares addresses: the manager must hold the very object found at the path, not another with
  // the same name.
  for (auto [name, field] : fields) EXPECT_EQ(field, Find(std::string("/Canvas/") + name)) << name;
  EXPECT_EQ(Find("/Canvas/SignInDialog/Content/Content")->children().size(), 7u);
  EXPECT_EQ(ui->signInAdsBtn.get(), ButtonAt("/Canvas/SignInDialog/Content/Double"));
  EXPECT_NE(ButtonAt("/Canvas/SignInDialog/Content/Receive"), nullptr);
  EXPECT_FALSE(Find("/Canvas/UiContent/DailyTaskButton/Remind")->activeSelf()) << "no task finished yet";
  EXPECT_TRUE(Find("/Canvas/UiContent/SignInButton/Remind")->activeSelf()) << "today's sign-in is unclaimed";
}

TEST_F(GameDialogs, WithNoAdvertisementEveryAdButtonIsDisabledAndLoading) {
  // Gathers the buttons from all four dialogs that have them. The dialogs are closed, but lookups
  // reach inactive objects as well.
  std::vector<platform::Button*> adButtons{ui->signInAdsBtn.get()};
  for (const auto& row : Find("/Canvas/DailyTaskDialog/Content/TaskContent")->children())
    adButtons.push_back(row->Find("Skip")->GetComponent<platform::Button>());
  for (const char* dialog : {"/Canvas/WarehouseDialog", "/Canvas/ServiceDeskDialog"})
    for (const auto& row : Find(std::string(dialog) + "/Content/ListContent")->children())
      adButtons.push_back(row->Find("Hire/LookAds")->GetComponent<platform::Button>());
  // One for the sign-in dialog, four task rows, five warehouse rows and three service desk rows,
  // 13 in all. A changed row count in the content has to be followed here.
  ASSERT_EQ(adButtons.size(), 1u + 4u + 5u + 3u);
  for (platform::Button* button : adButtons) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->gameObject().Path());
    EXPECT_FALSE(button->interactable());
    // Each of these buttons carries its "Loading" sign as a direct child.
    EXPECT_TRUE(button->gameObject().Find("Loading")->activeSelf());
  }
}

TEST_F(GameDialogs, HeadsUpButtonsOpenTheirDialogsAndCloseButtonsCloseThem) {
  for (const DialogCase& c : kDialogs) {
    if (!*c.openButton) continue;
    SCOPED_TRACE(c.dialog);
    SceneObject* dialog = Find(std::string("/Canvas/") + c.dialog);
    ASSERT_TRUE(Tap(c.openButton));
    EXPECT_TRUE(dialog->activeSelf());
    // Only asks, without tapping, so the open dialog is left as it is for the next step.
    EXPECT_FALSE(CanTapButton(engine, *ButtonAt(c.openButton))) << "the backdrop covers the heads-up display";
    // Has to close before the next round, whose heads-up button would otherwise be covered by this
    // backdrop.
    ASSERT_TRUE(Tap(std::string("/Canvas/") + c.dialog + "/Content/Close"));
    EXPECT_FALSE(dialog->activeSelf());
  }
}

TEST_F(GameDialogs, TheBackdropKeepsTheJoystickStillUnderAnOpenDialog) {
  ui->ShowSettingDialog();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  // A press and drag at the bottom of the screen, outside the panel, where the joystick would come up.
  const platform::Vec2 at{float(engine.screen.width) * 0.5f, 60.f};
  // Taken before the press, so that the slightest step during the drag makes the comparison below
  // fail.
  const Vec3 before = Player::Instance()->transform().position();
  engine.input.QueuePointer({platform::PointerEvent::Kind::Down, at, 1});
  // A frame between press and drag lets the game handle them as separate events, as with a real
  // finger.
  engine.Frame(kFrame);
  engine.input.QueuePointer({platform::PointerEvent::Kind::Drag, at + platform::Vec2(80.f, 0.f), 1});
  for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(Find("/Canvas/Joystick/Gesture")->activeSelf());
  EXPECT_EQ(Player::Instance()->transform().position(), before);
  // Ends the gesture of pointer 1 at the place it was dragged to, so a full press and release has
  // hit the backdrop.
  engine.input.QueuePointer({platform::PointerEvent::Kind::Up, at + platform::Vec2(80.f, 0.f), 1});
  engine.Frame(kFrame);
  EXPECT_TRUE(Find("/Canvas/SettingDialog")->activeSelf()) << "a press on the backdrop does not close the dialog";
}

TEST_F(GameDialogs, TapButtonRefusesButtonsAFingerCouldNotPress) {
  platform::Button* settings = ButtonAt("/Canvas/UiContent/SettingButton");
  // Shows that the button can be pressed to begin with, so the refusal further down comes from
  // SetInteractable(false) alone.
  EXPECT_TRUE(CanTapButton(engine, *settings));
  EXPECT_FALSE(TapButton(engine, *ButtonAt("/Canvas/SettingDialog/Content/Close"))) << "inside a closed dialog";
  EXPECT_FALSE(TapButton(engine, *ui->signInAdsBtn)) << "not interactable, even with its dialog open";
  settings->SetInteractable(false);
  EXPECT_FALSE(TapButton(engine, *settings));
  // A refused tap must not leave half a gesture in the queue for a later frame to act on.
  EXPECT_TRUE(engine.input.TakePointerEvents().empty());
}

TEST_F(GameDialogs, OpeningAndClosingClickAndANeverOpenedDialogOnlyClicks) {
  // A sound that has not been played has no entry, and at() would throw for it, so that case is
  // answered with 0.
  auto clicks = [] {
    const auto& counts = AudioManager::Instance()->playCounts();
    return counts.count("Click") ? counts.at("Click") : 0;
  };
  // The tests below compare against this number and not against zero.
  const int before = clicks();  // the sign-in dialog's opening and closing
  ui->HideServiceDeskDialog();
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(ui->FindDialog("ServiceDeskDialog")->Sequence());
  EXPECT_FALSE(ui->ServiceDeskDialog()->activeSelf());
  ui->ShowServiceDeskDialog();
  ui->ShowServiceDeskDialog();
  ui->HideServiceDeskDialog();
  // One click per call: hide, show, show, hide. The second show clicks too, although the dialog is
  // already open.
  EXPECT_EQ(clicks(), before + 4);
}

namespace {

/// A fresh save file in the temporary folder.
std::string TempSave(const std::string& name) {
  // Leftovers of an earlier run are removed, since an old save could say the guide has already
  // been seen.
  const std::string save = testing_app::TempPath(name + ".db");
  testing_app::RemoveSave(save);
  return save;
}

/// Starts the game on `save`, closes the sign-in dialog that opens by itself (as a player would) and plays
/// `seconds`; returns whether the guide showed at the start.
bool StartAndPlay(const std::string& save, float seconds, std::string* guideText = nullptr) {
  // Lives only for this call, so each call is a complete run of the game and just the save file
  // connects it with the next.
  platform::Engine engine;
  RegisterGameTypes();
  // Comes before the scene is loaded, so that the game starts from what the previous run stored.
  engine.OpenSaveStore(save);
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  SceneObject* guide = UiManager::Instance()->guide.get();
  const bool shown = guide->activeSelf();
  if (guideText) *guideText = guide->Find("Label/Text")->GetComponent<platform::Text>()->text;
  // The guide counts no time under the dialog, so `seconds` would be wasted if it stayed open. A
  // run without the guide leaves the dialog alone.
  if (shown) EXPECT_TRUE(signin::CloseSignInDialog(engine));
  for (int i = 0; i < int(seconds * 60.f); ++i) engine.Frame(kFrame);
  return shown;
}

}  // namespace

TEST(FirstGameGuide, ShowsAtEveryStartUntilItHasOnceRunFiveSeconds) {
  const std::string save = TempSave("first-game-guide");
  std::string text;
  // Four seconds stay below five even with the roughly half second the guide is visible before the
  // sign-in dialog opens.
  EXPECT_TRUE(StartAndPlay(save, 4.f, &text));
  // The Chinese text tells the player to drag the screen to move.
  EXPECT_EQ(text, "拖动屏幕移动");
  EXPECT_TRUE(StartAndPlay(save, 5.1f)) << "left within 5 s, the guide is still due";
  // Zero seconds: only the state at the start matters, and the run before it has passed the five
  // seconds.
  EXPECT_FALSE(StartAndPlay(save, 0.f));
}

TEST(FirstGameGuide, ScalesInOverFiveSecondsThenHidesAndIsNoLongerDue) {
  platform::Engine engine;
  RegisterGameTypes();
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  SceneObject* guide = UiManager::Instance()->guide.get();
  SceneObject* hand = guide->Find("Hand");
  const Vec3 handAt = hand->transform().localPosition();
  // A third of a second, short of the half second after which the sign-in dialog opens and stops
  // the guide.
  for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
  EXPECT_GT(guide->transform().localScale().x, 0.f);
  EXPECT_LT(guide->transform().localScale().x, 1.f);
  EXPECT_NE(hand->transform().localPosition(), handAt) << "the hand circles";
  ASSERT_TRUE(signin::CloseSignInDialog(engine));
  // Still due here, which shows that it is the 300 frames below that complete the count.
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::FirstGame, true));
  for (int i = 0; i < 5 * 60; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FALSE(engine.saveStore().LoadBool(Key::FirstGame, true));
}

TEST(FirstGameGuide, CountsItsSecondsOnlyWhileNoDialogCoversIt) {
  platform::Engine engine;
  RegisterGameTypes();
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  UiManager* ui = UiManager::Instance();
  SceneObject* guide = ui->guide.get();
  ASSERT_TRUE(signin::WaitForSignInDialog(engine)) << "a new player's first screen is the sign-in dialog";
  // Compared for exact equality later: the scale must stand still, not merely move slowly.
  const float coveredAt = guide->transform().localScale().x;
  // Twice the time the guide needs, so it would surely have finished if covered seconds counted.
  for (int i = 0; i < 10 * 60; ++i) engine.Frame(kFrame);
  EXPECT_EQ(guide->transform().localScale().x, coveredAt) << "read nothing under the dialog";
  EXPECT_TRUE(guide->activeSelf());
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::FirstGame, true)) << "ten seconds under the dialog are not seen";

  ASSERT_TRUE(signin::CloseSignInDialog(engine));
  // First of three stretches of two seconds. After two of them the guide is still due, after the
  // third it has passed five; the spare second either way absorbs the time dialogs take to open
  // and close.
  for (int i = 0; i < 2 * 60; ++i) engine.Frame(kFrame);
  ui->ShowSettingDialog();  // the player looks at the settings for a while
  for (int i = 0; i < 10 * 60; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(guide->activeSelf());
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::FirstGame, true));
  ui->HideSettingDialog();
  for (int i = 0; i < 2 * 60; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::FirstGame, true)) << "about four seconds seen so far";
  for (int i = 0; i < 2 * 60; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FALSE(engine.saveStore().LoadBool(Key::FirstGame, true)) << "five seconds seen";
}

TEST_F(GameDialogs, AnUnlockClosesTheWarehouseAndPresentsTheNewCounter) {
  SceneObject* shop = Find("/World/Shops/Shop1");
  SceneObject* counter = shop->Find("Commoditys/TelevisionCounter");
  SceneObject* camera = CameraManager::Instance()->commodityCounterCamera.get();
  Player* player = Player::Instance();
  // Puts the counter in the state it has before its kind is unlocked, since the sequence is to
  // switch it on.
  counter->SetActive(false);
  ui->ShowWarehouseDialog({CommodityType::SDGTV}, shop);
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);

  ui->HideWarehouseDialog(shop, CommodityType::SDGTV);
  // The camera is moved at the click, before any frame runs, although it is not switched on until
  // the dialog has closed.
  EXPECT_EQ(camera->transform().position(), counter->transform().position() + Config::CommodityCounterCameraOffset);
  // Each step is checked a frame after it is due; `at` is the time since the click.
  double at = 0.0;
  // Takes a time since the click, not a duration: after runTo(0.25), which runs 15 frames,
  // runTo(0.34) adds just 6 and stops at 0.35 s.
  auto runTo = [&](double seconds) {
    while (at < seconds) {
      engine.Frame(kFrame);
      at += kFrame;
    }
  };
  // The dialog is still closing, so the player must be free and the camera off.
  runTo(0.25);
  EXPECT_TRUE(player->IsCanMove());
  EXPECT_FALSE(camera->activeSelf());
  // Just past 0.3 s the view is handed over: the player is held and the camera is on, while the
  // counter stays hidden for another second.
  runTo(0.34);
  EXPECT_FALSE(ui->WarehouseDialog()->activeSelf()) << "closed in the show time";
  EXPECT_FALSE(player->IsCanMove());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
  runTo(1.34);
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_LT(counter->transform().localScale().x, 1.f) << "popping in";
  // This counts map entries, not plays: 1 means the sound has been played at least once.
  EXPECT_EQ(AudioManager::Instance()->playCounts().count("Unlock"), 1u);
  // The counter has finished growing, and the camera stays on it a little longer.
  runTo(2.6);
  EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.f);
  EXPECT_TRUE(camera->activeSelf());
  // The camera goes first; the player is held for one more second, until the last step.
  runTo(2.69);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(player->IsCanMove());
  runTo(3.69);
  EXPECT_TRUE(player->IsCanMove());
}

TEST_F(GameDialogs, AnUnlockOfNoKindOnlyClosesAndAShopWithoutTheCounterIsAContentError) {
  SceneObject* shop = Find("/World/Shops/Shop1");
  ui->ShowWarehouseDialog({}, shop);
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  ui->HideWarehouseDialog(shop, CommodityType::NONE);
  // Two seconds after a real unlock the camera would be on and the player held, so the checks
  // below would catch a sequence started by mistake.
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(ui->WarehouseDialog()->activeSelf());
  EXPECT_FALSE(CameraManager::Instance()->commodityCounterCamera->activeSelf());
  EXPECT_TRUE(Player::Instance()->IsCanMove());
  // Written out instead of using EXPECT_THROW because the message is checked as well.
  try {
    // The street has no product counters, so whatever kind is asked for cannot be found under it.
    ui->HideWarehouseDialog(Find("/World/Street"), CommodityType::PHONE);
    ADD_FAILURE() << "no exception";
  } catch (const platform::ContentError& e) {
    // The Chinese message says that the matching product counter cannot be found.
    EXPECT_STREQ(e.what(), "找不到对应商品柜台");
  }
}

TEST_F(GameDialogs, EverySpriteTheInterfaceNamesIsInTheCatalogue) {
  std::vector<std::pair<std::string, std::string>> named;  // (where, sprite)
  // The search includes inactive objects, so the images of closed dialogs are covered. Images
  // without a sprite name are left out.
  for (const auto& root : engine.activeScene()->roots())
    for (const platform::Image* image : root->GetComponentsInChildren<platform::Image>(true))
      if (!image->sprite.empty()) named.emplace_back(image->gameObject().Path(), image->sprite);
  // These names are kept in a list, and one that no Image shows at the moment would be missed by
  // the walk above.
  for (const std::string& icon : SettingManager::Instance()->icons) named.emplace_back("SettingManager.icons", icon);
  // Guards against passing on an empty or nearly empty list if the walk stopped finding images.
  ASSERT_GT(named.size(), 50u);
  for (const auto& [where, sprite] : named) EXPECT_NE(platform::FindSprite(sprite), nullptr) << where << ": " << sprite;
}
