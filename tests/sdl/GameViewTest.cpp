// The game as a player sees it: the real "Game" scene drawn off screen at phone and desktop window sizes, and
// checked by reading the pixels.
#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/UiManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"
#include "support/FullStore.h"
#include "support/SignInDialog.h"

using platform::Color;
using platform::SceneObject;
using platform::Vec3;
using platform::sdl::Image;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct ScreenCase {
  int width, height;
};

// Names each case after its window, such as 540x960, in letters and digits only, as GoogleTest
// requires of parameter names.
std::string ScreenName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Marker colours no store fitting uses, so that a fitting painted in one can be found in the picture.
constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};
constexpr Color kCyan{0.f, 1.f, 1.f, 1.f};

// The bounds are loose because lighting changes the painted colour: a shaded (0.5, 0.1, 0.5) still
// counts as magenta, while a grey of 0.5 fails on its green.
bool LooksMagenta(Color c) { return c.x > 0.45f && c.z > 0.45f && c.y < 0.25f; }
bool LooksCyan(Color c) { return c.y > 0.45f && c.z > 0.45f && c.x < 0.25f; }

struct Coverage {
  int pixels = 0;
  bool touchesEdge = false;  ///< cut off by the screen's border
};

// Counts the pixels that pass the test. One passing pixel in the outermost row or column is enough
// to report the shape as cut off.
template <class Test>
Coverage Cover(const Image& image, Test test) {
  Coverage c;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!test(image.ColorAt(x, y))) continue;
      ++c.pixels;
      c.touchesEdge |= x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
    }
  return c;
}

// Paints the furniture of a fitting, not the flat marks on the floor around it.
void Paint(SceneObject& fitting, Color color) {
  // Planes and pieces no higher than 0.05 keep their colour; painted, they would add to the
  // coverage and could reach the screen's edge although the furniture does not.
  for (auto* renderer : fitting.GetComponentsInChildren<platform::MeshRenderer>())
    if (renderer->shape != platform::MeshRenderer::Shape::Plane && renderer->size.y > 0.05f) renderer->color = color;
}

class GameView : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // The steps depend on each other: the game's types are registered before the scene that uses
  // them loads, the screen size is set before the first layout, and one frame runs before the
  // sign-in dialog is closed. That dialog would otherwise cover the view.
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) {
      GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    }
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    engine.screen = {GetParam().width, GetParam().height};
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    ASSERT_TRUE(signin::CloseSignInDialog(engine));
  }
  // GoogleTest runs this even after a skipped or failed SetUp, so logging is always switched back
  // on for the tests that follow.
  void TearDown() override { platform::Log::SetQuiet(false); }

  void StandAt(Vec3 spot) {
    // Sets the position directly instead of steering the player there. The 180 frames that follow
    // make three seconds of game time.
    scene->Find("/Player")->transform().SetPosition(spot);
    for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);  // the camera glides there
  }
  // On failure this records the reason and returns an empty image. The caller goes on running, so
  // it has to check empty() before it reads pixels.
  Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, GetParam().width, GetParam().height, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image();
  }

  platform::Engine engine;
  // Points at the scene LoadScene returned by reference; it stays null when SetUp skips, in which
  // case no test body runs.
  platform::Scene* scene = nullptr;
};

TEST_P(GameView, APhoneCounterAndTheSalesCounterItSuppliesAreBothOnScreen) {
  Paint(*scene->Find("/World/Shops/Shop1/Commoditys/PhoneCounter"), kMagenta);
  Paint(*scene->Find("/World/Shops/Shop1/Counters/Counter1/Mode"), kCyan);
  StandAt({-6.f, 0.f, 10.f});  // between the two, a step nearer the sales counter
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  // Each is seen whole: a counter covers a few thousand pixels at these sizes, and none of it is cut off.
  const int enough = image.width * image.height / 800;
  // The threshold grows with the window: 540 × 960 / 800 is 648 pixels, and 1280 × 720 / 800 is
  // 1152.
  const Coverage phone = Cover(image, LooksMagenta), sales = Cover(image, LooksCyan);
  EXPECT_GT(phone.pixels, enough);
  EXPECT_FALSE(phone.touchesEdge) << "the phone counter runs off the screen";
  EXPECT_GT(sales.pixels, enough);
  EXPECT_FALSE(sales.touchesEdge) << "the sales counter runs off the screen";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameView, ::testing::Values(ScreenCase{540, 960}, ScreenCase{1280, 720}),
                         ScreenName);

// A rectangle of screen pixels, origin bottom-left.
struct PixelRect {
  platform::Vec2 lo, hi;
  // Half a pixel of slack absorbs rounding in the layout.
  bool Inside(platform::Vec2 size) const {
    return lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= size.x + 0.5f && hi.y <= size.y + 0.5f;
  }
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  bool Overlaps(const PixelRect& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
  platform::Vec2 size() const { return hi - lo; }
};

// Takes the smallest upright rectangle around the corners, so it does not matter in which order
// they come. The corners are used as screen pixels directly.
PixelRect RectOf(const SceneObject& element) {
  const auto corners = element.GetComponent<platform::RectTransform>()->GetWorldCorners();
  PixelRect r{platform::Vec2(corners[0]), platform::Vec2(corners[0])};
  for (const Vec3& c : corners) {
    r.lo = glm::min(r.lo, platform::Vec2(c));
    r.hi = glm::max(r.hi, platform::Vec2(c));
  }
  return r;
}

// Whether anything under `element` is drawn: a graphic that can be seen.
bool Shows(const SceneObject& element) {
  for (const auto* graphic : element.GetComponentsInChildren<platform::Graphic>())
    if (graphic->color.w > 0.f) return true;
  return false;
}

using Hud = GameView;

// Hud is a second name for the same fixture. GoogleTest registers tests by that name, which lets
// these run at their own five window sizes, apart from the two used for GameView.
TEST_P(Hud, EveryElementIsOnScreenAndNoneCoversAnother) {
  // Brings the rectangles up to date before they are measured.
  engine.FindSystem<platform::UiSystem>()->LayoutAll();
  const platform::Vec2 screen(float(GetParam().width), float(GetParam().height));
  SceneObject& content = *scene->Find("/Canvas/UiContent");
  for (const auto* graphic : content.GetComponentsInChildren<platform::Graphic>()) {
    if (graphic->color.w <= 0.f) continue;
    EXPECT_TRUE(RectOf(graphic->gameObject()).Inside(screen)) << graphic->gameObject().Path() << " runs off the screen";
  }
  std::vector<const SceneObject*> shown;
  // Only direct children are compared with each other, since a label is meant to lie on its own
  // button. Children that draw nothing visible are left out, as they may span others without
  // covering them.
  for (const auto& child : content.children())
    if (child->activeInHierarchy() && child->GetComponent<platform::RectTransform>() && Shows(*child))
      shown.push_back(child.get());
  ASSERT_GE(shown.size(), 3u) << "the badge and the buttons at least";
  // Starting j after i compares each pair once and never an element with itself.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(RectOf(*shown[i]).Overlaps(RectOf(*shown[j]))) << shown[i]->name() << " and " << shown[j]->name();
}

TEST_P(Hud, TheBadgeHidesTheSceneBehindIt) {
  const Image withStore = Shoot();
  // Hiding the world between the two shots leaves the badge as it was and changes only what lies
  // behind it.
  scene->Find("/World")->SetActive(false);
  const Image withSky = Shoot();
  ASSERT_FALSE(withStore.empty());
  ASSERT_FALSE(withSky.empty());
  // The badge's middle, clear of its rounded corners, is the same whatever lies behind it.
  const PixelRect badge = RectOf(*scene->Find("/Canvas/UiContent/MoneyBg"));
  // Cuts a fifth of the width and height off each side.
  const platform::Vec2 inset = badge.size() * 0.2f;
  int differing = 0, seen = 0;
  for (int y = int(badge.lo.y + inset.y); y < int(badge.hi.y - inset.y); ++y)
    for (int x = int(badge.lo.x + inset.x); x < int(badge.hi.x - inset.x); ++x, ++seen) {
      // Layout counts y from the bottom and image rows from the top: in a picture 960 high, y 0 is
      // row 959.
      const int row = withStore.height - 1 - y;
      const std::uint8_t* a = withStore.At(x, row);
      const std::uint8_t* b = withSky.At(x, row);
      int change = 0;
      for (int channel = 0; channel < 3; ++channel) change += std::abs(int(a[channel]) - int(b[channel]));
      // A summed difference of up to 6 over red, green and blue passes as rendering noise.
      differing += change > 6;
    }
  // Without this, an empty or tiny badge would pass the next check with nothing compared.
  EXPECT_GT(seen, 100);
  EXPECT_EQ(differing, 0) << "the scene shows through the badge";
}

TEST_P(Hud, AFlyingCoinIsTheSizeOfTheBadgesCoin) {
  UiManager::Instance()->CreateFlyMoney(5);
  engine.FindSystem<platform::UiSystem>()->LayoutAll();
  const SceneObject* coin = nullptr;
  for (const auto& child : scene->Find("/Canvas/UiContent")->children())
    if (child->activeSelf() && child->name() == "UiMoney") coin = child.get();
  ASSERT_NE(coin, nullptr);
  const platform::Vec2 icon = RectOf(*scene->Find("/Canvas/UiContent/MoneyBg/Icon")).size();
  EXPECT_NEAR(RectOf(*coin).size().x, icon.x, 1.f);
  EXPECT_NEAR(RectOf(*coin).size().y, icon.y, 1.f);
}

// In a window lying on its side the top bar runs across the shorter side: the store the camera frames at the
// start, every fitting bought, lies below the bar, none of its product counters under the badge or a button.
TEST_P(Hud, NoProductCounterOfABoughtStoreLiesUnderTheHudAtTheStart) {
  SceneObject& shop = *scene->Find("/World/Shops/Shop1");
  fullstore::BuyEverything(shop);
  for (const auto& counter : shop.Find("Commoditys")->children()) {
    counter->SetActive(true);
    Paint(*counter, kMagenta);
  }
  for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);
  engine.FindSystem<platform::UiSystem>()->LayoutAll();
  std::vector<PixelRect> hud;
  for (const char* name : {"MoneyBg", "SettingButton", "DailyTaskButton", "SignInButton"})
    hud.push_back(RectOf(*scene->Find(std::string("/Canvas/UiContent/") + name)));
  scene->Find("/Canvas/UiContent")->SetActive(false);  // to see what lies under it
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  int counters = 0, covered = 0;
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      if (!LooksMagenta(image.ColorAt(x, row))) continue;
      ++counters;
      const platform::Vec2 at(float(x) + 0.5f, float(image.height - 1 - row) + 0.5f);
      for (const PixelRect& r : hud) covered += at.x > r.lo.x && at.x < r.hi.x && at.y > r.lo.y && at.y < r.hi.y;
    }
  EXPECT_GT(counters, image.width * image.height / 200) << "the counters are in view";
  EXPECT_EQ(covered, 0) << "pixels of counters under the heads-up display";
}

INSTANTIATE_TEST_SUITE_P(Windows, Hud,
                         ::testing::Values(ScreenCase{360, 640}, ScreenCase{540, 960}, ScreenCase{1080, 1920},
                                           ScreenCase{1280, 720}, ScreenCase{1920, 1080}),
                         ScreenName);

}  // namespace
