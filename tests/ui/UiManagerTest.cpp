/*
 * Tests how the UiManager pays out gold with flying coins, shows the balance and fits the canvas
 * to the screen. The fixture builds a small display in code, with a game manager, a camera and a
 * player. A burst takes coins from the shared pool, and each coin adds its part to the balance
 * only when it lands, so the tests step frame by frame and watch coins, balance and save together.
 * The last tests build their own engine, because they look at what happens when the managers
 * start.
 */
#include "ui/UiManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/BaseUtils.h"
#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "player/PlayerFixture.h"

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;

platform::RectTransform& AddRect(SceneObject& object, Vec2 anchor, Vec2 size) {
  auto& rect = object.AddComponent<platform::RectTransform>();
  // With both anchors on one point, sizeDelta is the size itself and not an amount added to a
  // stretched area.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  return rect;
}

/// The HUD in small: a screen-space canvas of scale 1 (canvas units are pixels) with "UiContent" holding the badge
/// "MoneyBg" and its "Text", "MoneyTarget" top left and the burst origin "Target"; the UiManager on it, a game
/// manager with the coin template "Coin", a main camera and the shop keeper.
class UiManagerTest : public ::testing::Test {
 protected:
  UiManagerTest() {
    // The template stays outside the scene and belongs to the fixture; the game manager only
    // refers to it.
    coinTemplate = std::make_unique<SceneObject>("Coin");
    AddRect(*coinTemplate, Vec2(0.5f), Vec2(40.f));
    coinTemplate->AddComponent<platform::Image>();
    game = &fixture::AddGameManager(scene);
    game->uiMoneyTemplate.Reset(coinTemplate.get());

    auto camera = std::make_unique<SceneObject>("MainCamera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.f, 10.f, -10.f});
    // From (0, 10, -10) the direction (0, -1, 1) meets the ground at the origin, so the player at
    // (2, 0, 3) is in view and has a position on the canvas.
    camera->transform().SetRotation(platform::LookRotation({0.f, -1.f, 1.f}));
    camera->AddComponent<platform::Camera>();
    scene.AddRoot(std::move(camera));
    player = scene.AddRoot(fixture::MakePlayer({2.f, 0.f, 3.f})).GetComponent<Player>();

    SceneObject& canvas = scene.AddRoot(std::make_unique<SceneObject>("Canvas"));
    canvas.AddComponent<platform::RectTransform>();
    canvas.AddComponent<platform::Canvas>();
    SceneObject& content = canvas.CreateChild("UiContent");
    auto& contentRect = AddRect(content, Vec2(0.f), Vec2(0.f));
    // Anchors from 0 to 1 with a size of 0 make the content fill the canvas.
    contentRect.anchorMax = Vec2(1.f);
    SceneObject& badge = content.CreateChild("MoneyBg");
    AddRect(badge, {0.5f, 1.f}, {200.f, 60.f}).SetAnchoredPosition({0.f, -50.f});
    SceneObject& text = badge.CreateChild("Text");
    AddRect(text, Vec2(0.5f), {200.f, 60.f});
    text.AddComponent<platform::Text>();
    AddRect(content.CreateChild("MoneyTarget"), {0.f, 1.f}, Vec2(10.f)).SetAnchoredPosition({40.f, -50.f});
    AddRect(content.CreateChild("Target"), Vec2(0.5f), Vec2(10.f));

    // The references are set before the manager joins the scene, so it starts with them in place.
    // The frame at the end lays out the display before a test measures positions.
    auto managerObject = std::make_unique<SceneObject>("UiManager");
    ui = &managerObject->AddComponent<UiManager>();
    ui->uiContent.Reset(&content);
    ui->moneyBg.Reset(&badge);
    ui->moneyTarget.Reset(content.Find("MoneyTarget"));
    ui->goldCoinText.Reset(text.GetComponent<platform::Text>());
    scene.AddRoot(std::move(managerObject));
    engine.Frame(kFrame);
  }

  std::string BalanceText() const { return ui->goldCoinText->text; }
  size_t CoinsInFlight() const { return ObjectPool::Instance().ActiveCount("Coin"); }

  /// The coins under uiContent that fly now.
  std::vector<SceneObject*> Flying() const {
    std::vector<SceneObject*> out;
    // Landed coins can stay under uiContent as inactive children waiting for reuse, so the name
    // alone doesn't tell which ones fly.
    for (const auto& child : ui->uiContent->children())
      if (child->name() == "Coin" && child->activeSelf()) out.push_back(child.get());
    return out;
  }

  /// Runs until no coin flies (at most `seconds`); returns the amount each arrival added, in order. An arrival is
  /// a flying coin going back to the pool; at most one arrives a frame.
  std::vector<int> Arrivals(float seconds = 2.f) {
    std::vector<int> added;
    for (int i = 0; i < int(seconds * 60.f) && CoinsInFlight() > 0; ++i) {
      // Coins and balance are noted before the frame. A coin of this list that is inactive
      // afterwards has landed, and the change in balance is its amount, which holds only while no
      // two land in the same frame.
      const std::vector<SceneObject*> flying = Flying();
      const int before = game->GoldCoinNum();
      engine.Frame(kFrame);
      const auto arrived = std::count_if(flying.begin(), flying.end(), [](SceneObject* c) { return !c->activeSelf(); });
      EXPECT_LE(arrived, 1) << "two coins arrived in one frame";
      if (arrived == 1) added.push_back(game->GoldCoinNum() - before);
    }
    return added;
  }

  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  std::unique_ptr<SceneObject> coinTemplate;
  GameManager* game = nullptr;
  Player* player = nullptr;
  UiManager* ui = nullptr;
};

}  // namespace

TEST_F(UiManagerTest, TenCoinBurstAddsTheQuotientPerCoinAndTheRemainderWithTheLast) {
  struct Case {
    int num;
    int each;
    // Integer division gives the first nine coins their share and the last one the rest: 1005
    // gives 100 each and 1005 - 900 = 105. Division rounds towards zero, so -23 gives -2 each and
    // -23 + 18 = -5. With 0, ten coins still fly.
    int last;
  } cases[] = {{7, 0, 7}, {500, 50, 50}, {1005, 100, 105}, {0, 0, 0}, {-23, -2, -5}};
  for (const Case& c : cases) {
    // The balance carries over from case to case, so each one is measured from its own start.
    const int start = game->GoldCoinNum();
    ui->CreateManyMoney(c.num);
    engine.Frame(kFrame);
    std::vector<int> expected(9, c.each);
    expected.push_back(c.last);
    EXPECT_EQ(Arrivals(), expected) << c.num;
    EXPECT_EQ(game->GoldCoinNum(), start + c.num) << c.num;
    EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", -1), start + c.num) << c.num;
  }
  EXPECT_EQ(ObjectPool::Instance().PoolSize("Coin"), 10u);  // the second burst reused the first's coins
}

TEST_F(UiManagerTest, AnOwedBurstPaysTheOwedRewardOffAsItsCoinsLand) {
  game->OweGold(105);
  ui->CreateOwedMoney(105);
  for (int i = 0; i < 54; ++i) engine.Frame(kFrame);  // 0.9 s: the first coins have landed
  EXPECT_GT(game->GoldCoinNum(), 0);
  // Each landing moves the same amount from owed to paid, 10 for each of the first nine coins and
  // 15 for the last, so the sum stays 105 at any moment in between.
  EXPECT_EQ(game->GoldCoinNum() + game->owedGold, 105);
  EXPECT_EQ(engine.saveStore().LoadInt("OwedGold", -1), game->owedGold);
  Arrivals();
  EXPECT_EQ(game->GoldCoinNum(), 105);
  EXPECT_EQ(game->owedGold, 0);

  ui->uiContent->Find("Target")->SetActive(false);
  ui->uiContent->Find("Target")->SetParent(nullptr);  // a display without a burst origin
  game->OweGold(20);
  ui->CreateOwedMoney(20);
  // No frame has run since the call, so the 20 were added during it, on top of the 105.
  EXPECT_EQ(game->GoldCoinNum(), 125) << "paid at once rather than left owed";
  EXPECT_EQ(game->owedGold, 0);
}

TEST_F(UiManagerTest, BurstCoinsLeaveFromTheTargetAndArriveAfterEightyFiveHundredths) {
  ui->CreateManyMoney(10);
  EXPECT_EQ(CoinsInFlight(), 1u);  // the first coin leaves at once
  int frames = 0;
  while (game->GoldCoinNum() == 0 && frames < 120) {
    engine.Frame(kFrame);
    ++frames;
  }
  // A landing is noticed only at the end of a frame, hence the tolerance of one and a half frames.
  EXPECT_NEAR(frames * kFrame, 0.85f, 1.5f * kFrame);
  // The tenth coin leaves at 9 x 35 = 315 ms, long before the first lands, and the second lands 35
  // ms after the first, so exactly nine are in the air here.
  EXPECT_EQ(CoinsInFlight(), 9u);  // the others left at 35 ms intervals and are still flying
  Arrivals();
  EXPECT_EQ(game->GoldCoinNum(), 10);
}

TEST_F(UiManagerTest, QuickArrivalsRestartOnePulseInsteadOfStacking) {
  ui->CreateManyMoney(100);
  float largest = 1.f;
  const platform::Tween* pulse = nullptr;
  bool samePulse = true;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kFrame);
    largest = std::max(largest, ui->moneyBg->transform().localScale().x);
    if (platform::Tween* now = ui->moneyBgTweener.get()) {
      // The tween is compared by address: a restart keeps the same object, a stacked pulse would
      // be another one. After the last coin has landed a different tween is no longer counted.
      if (pulse && now != pulse && CoinsInFlight() > 0) samePulse = false;
      pulse = now;
    }
  }
  EXPECT_TRUE(samePulse);
  EXPECT_GT(largest, 1.03f);
  // One pulse peaks at 1.05, and pulses on top of each other would go beyond that. The lower bound
  // above shows that a pulse really ran.
  EXPECT_LE(largest, 1.05f + 1e-5f);
  EXPECT_EQ(ui->moneyBg->transform().localScale(), Vec3(1.f));
  EXPECT_FALSE(engine.System<platform::TweenSystem>().IsTweening(*ui->moneyBg));
}

TEST_F(UiManagerTest, SingleCoinStartsAtThePlayerAndAddsOnlyOnArrival) {
  // A starting balance other than zero makes an amount added too early visible in both the number
  // and the text.
  game->AddGoldCoinNum(100);
  ui->CreateFlyMoney(12);
  ASSERT_EQ(CoinsInFlight(), 1u);
  const auto* canvasRect = ui->uiContent->parent()->GetComponent<platform::RectTransform>();
  const Vec2 start = BaseUtils::WoldToUiPos(player->transform().position(), *canvasRect);
  // The new coin is the last child of uiContent. The pointer is kept because the coin's final
  // position is checked after it has landed.
  SceneObject* coin = ui->uiContent->children().back().get();
  EXPECT_NEAR(glm::length(Vec2(coin->transform().localPosition()) - start), 0.f, 1e-3f);

  // After 38 frames the coin is still on its way, and two frames later it has landed, which pins
  // the flight time to within those two frames.
  for (int i = 0; i < 38; ++i) engine.Frame(kFrame);  // 0.633 s
  EXPECT_EQ(game->GoldCoinNum(), 100);
  EXPECT_EQ(BalanceText(), "100");
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(game->GoldCoinNum(), 112);
  EXPECT_EQ(BalanceText(), "112");
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_NEAR(glm::length(coin->transform().position() - ui->moneyTarget->transform().position()), 0.f, 1e-3f);
}

TEST_F(UiManagerTest, BalanceIsShownInItsShortForm) {
  game->AddGoldCoinNum(1234);
  EXPECT_EQ(BalanceText(), "1.23K");
  game->AddGoldCoinNum(-1234);
  EXPECT_EQ(BalanceText(), "0");
}

TEST(UiManagerStart, ShowsTheLoadedBalanceWhicheverManagerWakesFirst) {
  for (bool uiFirst : {false, true}) {
    platform::Engine engine;
    // The balance is saved before any manager exists, so it can reach the text only by being
    // loaded.
    engine.saveStore().SaveInt("GoldCoinNum", 5600000);
    platform::Scene& scene = engine.scenes.CreateScene("Test");
    auto textObject = std::make_unique<SceneObject>("Text");
    auto& text = textObject->AddComponent<platform::Text>();
    scene.AddRoot(std::move(textObject));
    auto AddUi = [&] {
      auto o = std::make_unique<SceneObject>("UiManager");
      o->AddComponent<UiManager>().goldCoinText.Reset(&text);
      scene.AddRoot(std::move(o));
    };
    if (uiFirst) AddUi();
    fixture::AddGameManager(scene);
    if (!uiFirst) AddUi();
    // No frame has run, so the text must already be right once both managers have joined the
    // scene, in either order.
    EXPECT_EQ(text.text, "5.6M") << uiFirst;
  }
}

namespace {

/// A canvas with its scaler and "UiContent", and a UiManager over it; returns the scaler.
platform::CanvasScaler& AddScaledUi(platform::Scene& scene) {
  SceneObject& canvas = scene.AddRoot(std::make_unique<SceneObject>("Canvas"));
  auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
  auto o = std::make_unique<SceneObject>("UiManager");
  // The manager is given only the content, so it has to reach the scaler on the parent canvas from
  // there.
  o->AddComponent<UiManager>().uiContent.Reset(&canvas.CreateChild("UiContent"));
  scene.AddRoot(std::move(o));
  return scaler;
}

}  // namespace

TEST(UiManagerStart, AdaptiveFitsTheCanvasScalerToTheScreenHeight) {
  struct Case {
    int width, height;
    float match;
    // In portrait the reference is 1080 by the screen's height, and the match grows with the
    // height above 1920: (2400 - 1920) / 1080 = 480 / 1080. In landscape the reference is 1920 by
    // 1080 and the height alone decides: 720 / 1080 gives a scale of 2/3, and 720 divided by that
    // is 1080 units.
    Vec2 reference;
  } cases[] = {{540, 960, 0.f, {1080, 960}},
               {1080, 1920, 0.f, {1080, 1920}},
               {1080, 2400, 480.f / 1080.f, {1080, 2400}},
               {1280, 720, 1.f, {1920, 1080}}};
  for (auto [width, height, match, reference] : cases) {
    platform::EngineOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    platform::Engine engine(options);
    platform::CanvasScaler& scaler = AddScaledUi(engine.scenes.CreateScene("Test"));
    EXPECT_EQ(scaler.referenceResolution, reference) << height;
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, match) << height;
    // The shorter side measures 1080 canvas units, whichever it is.
    const Vec2 screenSize{float(width), float(height)};
    EXPECT_NEAR(float(std::min(width, height)) / scaler.ComputeScaleFactor(screenSize), 1080.f, 0.5f) << width << "x" << height;
  }
}

TEST(UiManagerStart, AResizedWindowIsAdaptedAgain) {
  platform::Engine engine;
  platform::CanvasScaler& scaler = AddScaledUi(engine.scenes.CreateScene("Test"));
  engine.Frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.f);
  // The size changes after the manager has started, so a fit made only at the start would keep the
  // portrait values; one frame must be enough to adapt.
  engine.screen = {1280, 720};
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(scaler.referenceResolution, Vec2(1920.f, 1080.f));
  EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 1.f);
}
