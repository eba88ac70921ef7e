/*
 * Pins down the helpers of BaseUtils: ball arcs, money landing spots, screen and canvas
 * conversions, list scrolling, counting text, rich text, shuffling, button listeners, clip lengths
 * and stopping the game. Pure functions are called directly, while helpers that need a scene use a
 * fixture owning an Engine and one scene. Timed helpers start a tween or a routine, and the test
 * then steps the engine in frames of 1/60 s and looks at the result. Many tests are tables of
 * cases whose expected numbers are worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BaseUtils.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// Notes each new text of a label, with the game time, after the frame's routines have run.
class TextRecorder : public ComponentOf<TextRecorder> {
 public:
  struct Shown {
    std::string text;
    double at;
  };
  // Compares once a frame, so a label written again with the same text leaves no entry: 10, 10,
  // 10, 12 is noted as 10 and 12.
  void LateUpdate() override {
    const std::string& now = gameObject().GetComponent<Text>()->text;
    if (now != last) shown.push_back({now, engine().time.time});
    last = now;
  }
  // Set this to the label's starting text to keep that text out of `shown`.
  std::string last;
  std::vector<Shown> shown;
};

// Gives routines an object to run on, and serves as the target of a button's persistent call.
class Host : public ComponentOf<Host> {
 public:
  void Tap() { ++taps; }
  int taps = 0;
};

class BaseUtilsTest : public ::testing::Test {
 protected:
  // The scene takes ownership, so the reference must not be used once the object has been
  // destroyed.
  SceneObject& Add(const std::string& name, Vec3 position = Vec3(0.f)) {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(position);
    return scene.AddRoot(std::move(object));
  }
  /// A box collider of `size` around `center` on the named physics layer.
  void AddBox(const std::string& layer, Vec3 center, Vec3 size) {
    SceneObject& o = Add("Box", center);
    o.SetLayer(engine.layers.NameToLayer(layer));
    o.AddComponent<BoxCollider>().size = size;
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame; a plain cast would lose one whenever the
    // product falls just below a whole number. Run(0.4) makes 24 frames.
    const int frames = int(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }

  // Declared before the scene because the scene's initializer uses the engine.
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Fixture");
};

}  // namespace

// --- Ball path ----------------------------------------------------------------------------------------------

TEST(BaseUtilsBallPath, PointsOfTheArc) {
  // The curve is a quadratic Bezier whose middle control point is raised by the height. Point i
  // sits at t = (i + 1) / 20, so the start itself is not in the list. Index 0 has t = 0.05 and y =
  // 2 · 0.05 · 0.95 · 4 = 0.38; index 9 has t = 0.5 and y = 2.
  const std::vector<Vec3> path = BaseUtils::CreateBallPath({0, 0, 0}, {10, 0, 0}, 4.f);
  ASSERT_EQ(path.size(), 20u);
  struct Case {
    int index;
    Vec3 point;
  };
  const Case cases[] = {{0, {0.5f, 0.38f, 0}}, {9, {5, 2, 0}}, {18, {9.5f, 0.38f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ExpectNear(path[size_t(c.index)], c.point);
  }
  EXPECT_EQ(path.back(), Vec3(10, 0, 0));  // exactly the end
}

TEST(BaseUtilsBallPath, WithoutHeightItIsAStraightLineOfEvenSteps) {
  const Vec3 start{1, 2, 3}, end{-3, 6, 11};
  const std::vector<Vec3> path = BaseUtils::CreateBallPath(start, end, 0.f);
  ASSERT_EQ(path.size(), size_t(BaseUtils::BallPathPointCount));
  for (int i = 0; i < BaseUtils::BallPathPointCount; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(path[size_t(i)], start + (end - start) * (float(i + 1) / 20.f));
  }
  EXPECT_EQ(path.back(), end);
}

TEST(BaseUtilsBallPath, HeightRaisesTheArcAlongWorldUpHalfwayAtTheMiddle) {
  const Vec3 start{0, 1, 0}, end{0, 3, 4};
  const std::vector<Vec3> path = BaseUtils::CreateBallPath(start, end, 6.f);
  // The height lifts the control point, and the curve gets halfway to it: 6 becomes 3 at the
  // middle, giving (0, 5, 2). The line from start to end slopes here, yet the lift is purely along
  // y.
  ExpectNear(path[9], (start + end) * 0.5f + Vec3(0, 3, 0));
  EXPECT_EQ(path.back(), end);
}

TEST(BaseUtilsBallPath, BezierPointRunsFromStartOverCenterToEnd) {
  const Vec3 s{0, 0, 0}, c{2, 4, 0}, e{4, 0, 2};
  EXPECT_EQ(BaseUtils::GetBezierPoint(0.f, s, c, e), s);
  EXPECT_EQ(BaseUtils::GetBezierPoint(1.f, s, c, e), e);
  // The weights at t = 0.5 are 1/4, 1/2 and 1/4, so y = 4 / 2 = 2 and z = 2 / 4 = 0.5. At t = 0.25
  // they are 0.5625, 0.375 and 0.0625, so y = 1.5 and z = 0.125.
  ExpectNear(BaseUtils::GetBezierPoint(0.5f, s, c, e), {2, 2, 0.5f});
  ExpectNear(BaseUtils::GetBezierPoint(0.25f, s, c, e), {1, 1.5f, 0.125f});
}

// --- Landing spots for money ----------------------------------------------------------------------------------

TEST_F(BaseUtilsTest, MoneyNeverLandsOverAnObstacleAndStaysInItsSquare) {
  // The square reaches 3.5 to each side of the dropper: x from 6.5 to 13.5 and z from -8.5 to
  // -1.5. The boxes split it at x = 10, leaving only the right half open.
  SceneObject& dropper = Add("Customer", {10, 20, -5});  // far above: the ray starts at height 4 whatever the dropper's
  AddBox("Ob", {8.25f, 0.5f, -5}, {3.5f, 1, 7});         // covers the half x < 10 of the square
  AddBox("Default", {11.75f, 0.5f, -5}, {3.5f, 1, 7});   // another layer: money may land over it
  AddBox("Ob", {11.75f, 9.5f, -5}, {3.5f, 1, 7});        // above the ray's start
  AddBox("Ob", {11.75f, -3.f, -5}, {3.5f, 1, 7});        // below the ray's end
  // Half of the square is blocked, so a helper that ignored the obstacle would almost surely fail
  // within 300 draws.
  for (int i = 0; i < 300; ++i) {
    const Vec3 spot = BaseUtils::GetMoneyDownPos(dropper.transform(), 3.5f);
    ASSERT_GT(spot.x, 10.f) << "over the obstacle";
    ASSERT_LE(spot.x, 13.5f);
    ASSERT_GE(spot.z, -8.5f);
    ASSERT_LE(spot.z, -1.5f);
    // The spot lies 0.25 above the dropper's own height, not above the ground the ray looks at.
    ASSERT_EQ(spot.y, 20.25f);
  }
}

TEST_F(BaseUtilsTest, MoneySpotsFollowTheSeededGenerator) {
  SceneObject& dropper = Add("Customer", {0, 0, 0});
  // Seeding again with the same number must repeat the spot. With the dropper at the origin the
  // spot's x and z are the raw draws, and with no box in the scene the first pair is accepted.
  engine.random.Seed(7);
  const Vec3 first = BaseUtils::GetMoneyDownPos(dropper.transform(), 2.f);
  engine.random.Seed(7);
  // A separate generator with the same seed replays the draws. Swapping the order of the two
  // calls, or drawing anything before them, would break the match.
  Random same(7);
  const float dx = same.Range(-2.f, 2.f), dz = same.Range(-2.f, 2.f);
  EXPECT_EQ(first, Vec3(dx, 0.25f, dz));  // x drawn first, then z
  EXPECT_EQ(BaseUtils::GetMoneyDownPos(dropper.transform(), 2.f), first);
}

TEST_F(BaseUtilsTest, MoneyFallsBackToTheDroppersSpotWhenTheWholeSquareIsCovered) {
  SceneObject& dropper = Add("Customer", {1, 2, 3});
  // The box spans x -4..6 and z -2..8, wider than the square of -2.5..4.5 by -0.5..6.5. No draw
  // can succeed, so the search has to give up and return the dropper's x and z with the usual lift
  // of 0.25.
  AddBox("Ob", {1, 0, 3}, {10, 2, 10});
  EXPECT_EQ(BaseUtils::GetMoneyDownPos(dropper.transform(), 3.5f), Vec3(1, 2.25f, 3));
}

// --- Screen and canvas ----------------------------------------------------------------------------------------

class BaseUtilsScreenTest : public BaseUtilsTest {
 protected:
  BaseUtilsScreenTest() {
    SceneObject& o = Add("Camera", {0, 0, -10});
    // The conversions find their camera by being the main one; the plain fixture has none, and
    // there they throw.
    o.SetTag("MainCamera");
    Camera& camera = o.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 4.f;  // the screen shows y in -4..4 and x in -2.25..2.25
  }
};

// The result is a share of the rectangle's size, not of the screen's. World (2.25, 4) is the top
// right corner of the view, hence half of 1080 × 1920, or (540, 960). Under an orthographic camera
// the depth has no influence, which the first row shows with z = 5.
TEST_F(BaseUtilsScreenTest, WorldToUiPosIsRelativeToTheCanvasCentreInCanvasUnits) {
  SceneObject& panel = Add("Panel");
  auto& rect = panel.AddComponent<RectTransform>();
  rect.sizeDelta = {1080, 1920};  // twice the screen
  struct Case {
    Vec3 world;
    Vec2 ui;
  };
  const Case cases[] = {
      {{0, 0, 5}, {0, 0}},
      {{2.25f, 4, 0}, {540, 960}},
      {{-1.125f, -2, 0}, {-270, -480}},
  };
  for (const Case& c : cases) {
    const Vec2 ui = BaseUtils::WoldToUiPos(c.world, rect);
    EXPECT_NEAR(ui.x, c.ui.x, 1e-2f);
    EXPECT_NEAR(ui.y, c.ui.y, 1e-2f);
  }
}

TEST_F(BaseUtilsScreenTest, WorldToCanvasPointIsInTheCanvasRectangle) {
  SceneObject& root = Add("Canvas");
  root.AddComponent<RectTransform>();
  const Canvas& canvas = root.AddComponent<Canvas>();
  // Lays the canvas out first, so that its rectangle has a size to convert into.
  engine.System<UiSystem>().LayoutAll();
  // The centre of the 540 × 960 screen is (270, 480), and 405 - 270 = 135, 720 - 480 = 240.
  const Vec2 local = BaseUtils::WorldToCanvasPoint(canvas, {1.125f, 2, 0});  // screen (405, 720)
  EXPECT_NEAR(local.x, 135.f, 1e-2f);
  EXPECT_NEAR(local.y, 240.f, 1e-2f);
}

TEST_F(BaseUtilsTest, ScreenConversionsNeedAMainCamera) {
  SceneObject& panel = Add("Panel");
  const auto& rect = panel.AddComponent<RectTransform>();
  // The fixture without a camera is used on purpose: the conversion must fail loudly rather than
  // return some position.
  EXPECT_THROW(BaseUtils::WoldToUiPos({0, 0, 0}, rect), ContentError);
}

// The distance from pivot to centre is added in local space, before the parent's scale and
// position apply. For pivot (1, 0) the centre is 20 left of and 10 above the pivot: local (10 -
// 20, 10 + 10) = (-10, 20), doubled to (-20, 40), plus the parent's (100, 50) gives (80, 90).
TEST_F(BaseUtilsTest, RectangleCentreInTheWorldWhateverThePivot) {
  SceneObject& parent = Add("Parent", {100, 50, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  struct Case {
    Vec2 pivot;
    Vec3 world;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {120, 70, 0}},
      {{0, 1}, {160, 50, 0}},    // centre 20 right of and 10 below the pivot, doubled
      {{1, 0}, {80, 90, 0}},
  };
  for (const Case& c : cases) {
    SceneObject& child = parent.CreateChild("Item");
    auto& rect = child.AddComponent<RectTransform>();
    rect.pivot = c.pivot;
    rect.sizeDelta = {40, 20};
    child.transform().SetLocalPosition({10, 10, 0});
    ExpectNear(BaseUtils::ConvertLocalPosToWorldPos(rect), c.world);
  }
}

// --- Scrolling a list to an item ------------------------------------------------------------------------------

class NevigateTest : public BaseUtilsTest {
 protected:
  /// A 200 × 200 scroll view on a screen canvas holding a list `contentSize` large, hung from the view's top
  /// left, with an item of 100 × 100 centred at `itemPosition` from the list's top left.
  void Build(Vec2 contentSize, Vec2 itemPosition) {
    SceneObject& root = Add("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    SceneObject& view = root.CreateChild("View");
    viewport = &view.AddComponent<RectTransform>();
    viewport->sizeDelta = {200, 200};
    scroll = &view.AddComponent<ScrollRect>();
    list = &view.CreateChild("List");
    content = &list->AddComponent<RectTransform>();
    // With anchors and pivot at the top left, positions inside the list run right and down, so y
    // values are negative: (500, -600) is 600 below the list's top.
    content->anchorMin = content->anchorMax = content->pivot = {0.f, 1.f};
    content->sizeDelta = contentSize;
    content->SetAnchoredPosition({0, 0});
    scroll->content.Reset(content);
    SceneObject& row = list->CreateChild("Item");
    item = &row.AddComponent<RectTransform>();
    item->anchorMin = item->anchorMax = {0.f, 1.f};
    item->sizeDelta = {100, 100};
    item->SetAnchoredPosition(itemPosition);
    // Must come after the whole tree is in place, because the tests read world positions and
    // scroll positions straight after Build, before any frame has run.
    engine.System<UiSystem>().LayoutAll();
  }
  // Both centres go through the pivot-independent helper, so they can be compared although the
  // rectangles may have different pivots.
  Vec3 ItemCentre() const { return BaseUtils::ConvertLocalPosToWorldPos(*item); }
  Vec3 ViewCentre() const { return BaseUtils::ConvertLocalPosToWorldPos(*viewport); }

  RectTransform* viewport = nullptr;
  ScrollRect* scroll = nullptr;
  SceneObject* list = nullptr;
  RectTransform* content = nullptr;
  RectTransform* item = nullptr;
};

// Vertically, normalized 1 is the top and 0 the bottom. Centring an item 600 down needs the list
// moved by 600 - 100 = 500 of its 1000 - 200 = 800 range, so y = 1 - 500 / 800 = 0.375. Two runs
// of 24 frames make up the 0.8 seconds, so the tween is still active after the first and finished
// after the second.
TEST_F(NevigateTest, BringsTheItemToTheCentreOfTheViewportIn0_8Seconds) {
  Build({1000, 1000}, {500, -600});
  const Vec2 start = scroll->normalizedPosition();
  TweenHandle tween = BaseUtils::Nevigate(*item, *scroll, *viewport, *list);
  Run(0.4);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NE(scroll->normalizedPosition(), start);
  Run(0.4);
  EXPECT_FALSE(tween.IsActive());
  ExpectNear(ItemCentre(), ViewCentre(), 1e-2f);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);  // (500 − 100) / (1000 − 200)
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.375f, 1e-4f);
}

// Centring would need the list moved by 50 - 100 = -50 in x and 950 - 100 = 850 in y, both outside
// the range 0..800. The target is held to the range, which gives 0 on both axes.
TEST_F(NevigateTest, StopsAtTheEndsOfTheList) {
  Build({1000, 1000}, {50, -950});  // left and bottom of the list: cannot reach the centre
  BaseUtils::Nevigate(*item, *scroll, *viewport, *list);
  Run(1.0);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0.f, 1e-4f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-4f);
}

// The scroll range is list size minus view size, here 200 - 200 = 0 and 150 - 200 = -50, so there
// is nothing sensible to divide by. The item's x of 500 lies far off centre, so a helper that did
// not leave the axis alone would visibly shift the list.
TEST_F(NevigateTest, AnAxisWhereTheListIsNoLargerThanTheViewportDoesNotMove) {
  struct Case {
    Vec2 contentSize;
    float anchoredX;
  };
  const Case cases[] = {{{200, 1000}, 0.f}, {{150, 1000}, 30.f}};  // as wide as the view; narrower, off its edge
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentSize.x);
    Build(c.contentSize, {500, -600});
    // Build puts the list at the view's edge; the second case moves it 30 away, to show that an
    // odd resting position is kept too and not snapped back.
    content->SetAnchoredPosition({c.anchoredX, 0});
    engine.System<UiSystem>().LayoutAll();
    const Vec3 before = list->transform().position();
    BaseUtils::Nevigate(*item, *scroll, *viewport, *list);
    Run(1.0);
    // Compared exactly: the axis must not be written with a nearly equal value.
    EXPECT_EQ(list->transform().position().x, before.x);
    EXPECT_NEAR(ItemCentre().y, ViewCentre().y, 1e-2f);  // the other axis still scrolls
    // Clears this case's canvas before the next Build adds another of the same name.
    scene.Find("Canvas")->Destroy();
    engine.Frame(kFrame);
  }
}

// --- Counting-up text -----------------------------------------------------------------------------------------

TEST_F(BaseUtilsTest, ChangeCountsUpInStepsAndEndsOnTheSum) {
  struct Case {
    int oldMoney, addNum, speed;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {100, 7, 3, {"102", "104", "107"}},
      {0, -5, 2, {"-2", "-5"}},
      {10, 2, 4, {"10", "10", "10", "12"}},  // shown again with no change: the label keeps its text
      {5, 3, 1, {"8"}},
      {5, 3, 0, {}},
      {5, 3, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldMoney) + " + " + std::to_string(c.addNum) + " in " + std::to_string(c.speed));
    SceneObject& label = Add("Label");
    Text& text = label.AddComponent<Text>();
    text.text = "start";
    auto& recorder = label.AddComponent<TextRecorder>();
    recorder.last = "start";
    // Stays at -1 if the callback never runs, which the check on the time then catches.
    double calledAt = -1;
    const double began = engine.time.time;
    label.AddComponent<Host>().StartRoutine(
        BaseUtils::Change(c.oldMoney, c.addNum, c.speed, &text, [&] { calledAt = engine.time.time - began; }));
    Run(1.5);
    std::vector<std::string> distinct;
    // Folds repeated texts in the expectation, because the recorder notes changes only.
    for (const std::string& t : c.texts)
      if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
    std::vector<std::string> shown;
    for (const auto& s : recorder.shown) shown.push_back(s.text);
    EXPECT_EQ(shown, distinct);
    EXPECT_EQ(text.text, c.texts.empty() ? "start" : c.texts.back());
    // A tenth of a second of waiting comes first, then `speed` steps of 1 / speed seconds, which
    // add up to one second whatever the speed. Without steps only the wait remains.
    const double expectedCall = c.speed > 0 ? 1.1 : 0.1;
    // Waits end on a frame, so the call may come up to one frame away from the exact time.
    EXPECT_NEAR(calledAt, expectedCall, kFrame + 1e-6);
    label.Destroy();
    engine.Frame(kFrame);
  }
}

// Three steps are expected at about 0.1, 0.433 and 0.767 seconds: the first follows the opening
// wait directly, without a further third of a second.
TEST_F(BaseUtilsTest, ChangeStepsAreOneOverTheSpeedApartAfterATenthOfASecond) {
  SceneObject& label = Add("Label");
  Text& text = label.AddComponent<Text>();
  auto& recorder = label.AddComponent<TextRecorder>();
  label.AddComponent<Host>().StartRoutine(BaseUtils::Change(100, 7, 3, &text));
  Run(1.5);
  ASSERT_EQ(recorder.shown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(recorder.shown[i].at, 0.1 + double(i) / 3.0, kFrame + 1e-6) << i;
}

// With two steps, 5 appears at 0.1 s and 10 at 0.6 s of game time. The two seconds of frames at
// time scale 0 must not count; afterwards 0.2 + 0.5 = 0.7 s have passed and the second step is
// due.
TEST_F(BaseUtilsTest, ChangeStandsStillWhileGameTimeIsStopped) {
  SceneObject& label = Add("Label");
  Text& text = label.AddComponent<Text>();
  label.AddComponent<Host>().StartRoutine(BaseUtils::Change(0, 10, 2, &text));
  Run(0.2);
  EXPECT_EQ(text.text, "5");
  engine.time.timeScale = 0.f;
  Run(2.0);
  EXPECT_EQ(text.text, "5");
  engine.time.timeScale = 1.f;
  Run(0.5);
  EXPECT_EQ(text.text, "10");
}

// The routine runs on a different object from the label, so destroying the label does not end it.
// The callback is due at 1.1 s, within the 1.5 s run, and must come even though there is no text
// left to write to.
TEST_F(BaseUtilsTest, ChangeGoesOnWhenItsLabelIsGone) {
  SceneObject& host = Add("Host");
  SceneObject& label = Add("Label");
  bool called = false;
  host.AddComponent<Host>().StartRoutine(
      BaseUtils::Change(0, 10, 2, &label.AddComponent<Text>(), [&] { called = true; }));
  label.Destroy();
  Run(1.5);
  EXPECT_TRUE(called);
}

// --- Rich text ----------------------------------------------------------------------------------------------

TEST(BaseUtilsRichText, DeviceDescribeWrapsInColourAndSize) {
  EXPECT_EQ(BaseUtils::DeviceDescribe("Sell phones", "3/5", "#F35758", 40),
            "Sell phones <color=#F35758><size=40>3/5</size></color>");
  EXPECT_EQ(BaseUtils::DeviceDescribe("5/5", "#000000"), "<color=#000000>5/5</color>");
  EXPECT_EQ(BaseUtils::DeviceDescribe("{0}", "red"), "<color=red>{0}</color>");  // braces are plain text
}

// Tags vanish without leaving a space, while a run of entities becomes a single one. Whatever does
// not match exactly passes through unchanged, as does text outside ASCII.
TEST(BaseUtilsRichText, StripHtmlRemovesTagsAndFoldsNonBreakingSpaces) {
  struct Case {
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"Hel<b>l</b>o&nbsp;&nbsp;World", "Hello World"},
      {"<p class=\"x\">a</p><br/>", "a"},
      {"a&nbsp;b&nbsp;&nbsp;&nbsp;c", "a b c"},
      {"plain text", "plain text"},
      {"1 < 2", "1 < 2"},       // no closing bracket: not a tag
      {"<>", "<>"},             // an empty tag is not one
      {"&nbsp", "&nbsp"},       // not an entity without its semicolon
      {"&NBSP;", "&NBSP;"},     // case matters
      {"<i>中文</i>&nbsp;字", "中文 字"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::StripHtml(c.html), c.text) << c.html;
}

// --- Lists, buttons, animations -------------------------------------------------------------------------------

TEST(BaseUtilsLists, RandomSortListReturnsAShuffledCopy) {
  const std::vector<int> list = {1, 2, 3, 4, 5, 6, 7};
  std::vector<int> shuffled = BaseUtils::RandomSortList(list);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Sorting undoes the shuffle, so the comparison proves that no element was lost or doubled
  // without depending on the random order.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, list);
  EXPECT_TRUE(BaseUtils::RandomSortList(std::vector<std::string>{}).empty());
  EXPECT_EQ(BaseUtils::RandomSortList(std::vector<std::string>{"only"}), std::vector<std::string>{"only"});
}

// Three elements have 3! = 6 orders. The loop ends as soon as all have been seen; with an even
// shuffle, 300 tries make a miss practically impossible, so a failure means that some order cannot
// come up.
TEST(BaseUtilsLists, RandomSortListReachesEveryOrder) {
  std::set<std::vector<char>> seen;
  for (int i = 0; i < 300 && seen.size() < 6; ++i) seen.insert(BaseUtils::RandomSortList(std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(seen.size(), 6u);
}

// Persistent calls come with the scene content and must survive a reset, whereas listeners added
// from code are dropped. Resetting twice shows that the listener set by the first reset is itself
// replaced, so a button set up repeatedly does not fire several times.
TEST_F(BaseUtilsTest, ResetBtnClickListenerKeepsTheContentsCallsAndReplacesTheCodes) {
  Host& host = Add("Host").AddComponent<Host>();
  UiEvent onClick;
  onClick.persistentCalls().push_back({&host, "Tap", [](Component& c) { static_cast<Host&>(c).Tap(); }});
  std::vector<std::string> calls;
  onClick.AddListener([&] { calls.push_back("old"); });
  BaseUtils::ResetBtnClickListener(onClick, [&] { calls.push_back("new"); });
  BaseUtils::ResetBtnClickListener(onClick, [&] { calls.push_back("newer"); });
  onClick.Invoke();
  EXPECT_EQ(host.taps, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"newer"});
}

// The search goes through the controller's clips in order, not its states: no state plays Money,
// yet its length is found, and 0.5 wins over the later 0.9. Names are case-sensitive. A missing
// controller or an unknown name gives 0 rather than a failure.
TEST_F(BaseUtilsTest, AnimationLengthIsThatOfTheFirstClipOfTheName) {
  Animator& animator = Add("Money").AddComponent<Animator>();
  EXPECT_EQ(BaseUtils::GetAnimationLengthByName(animator, "Money"), 0.f);  // no controller
  auto controller = std::make_shared<AnimatorController>();
  controller->clips = {{"Idle", 2.f, true}, {"Money", 0.5f, true}, {"Money", 0.9f, false}};
  controller->states = {{"Idle", "Idle", 1.f, {}}};
  animator.SetController(std::shared_ptr<const AnimatorController>(controller));
  struct Case {
    const char* name;
    float length;
  };
  const Case cases[] = {{"Money", 0.5f}, {"Idle", 2.f}, {"money", 0.f}, {"Walk", 0.f}, {"", 0.f}};
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::GetAnimationLengthByName(animator, c.name), c.length) << c.name;
}

// --- Game time ----------------------------------------------------------------------------------------------

TEST_F(BaseUtilsTest, StopAndStartGameLogAndSetTheTimeScale) {
  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
  BaseUtils::StopGame();
  EXPECT_EQ(engine.time.timeScale, 0.f);
  Run(0.5);
  // No frame ran before the stop, so the clock must still read exactly zero after 30 frames.
  EXPECT_EQ(engine.time.time, 0.0);
  BaseUtils::StartGame();
  EXPECT_EQ(engine.time.timeScale, 1.f);
  // The listener writes to a local vector, so it has to be removed before the test ends.
  Log::RemoveListener(listener);
  EXPECT_EQ(lines, (std::vector<std::string>{"暂停游戏", "开始游戏"}));
}
