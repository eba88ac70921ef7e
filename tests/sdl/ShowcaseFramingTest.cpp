// Where a showcase shot puts what it presents: every new waiter and product counter whole on the screen and clear
// of the heads-up display, in portrait and landscape windows alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/DrawList.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

using platform::Rect;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* kHudParts[] = {"/Canvas/UiContent/MoneyBg", "/Canvas/UiContent/SettingButton",
                                     "/Canvas/UiContent/DailyTaskButton", "/Canvas/UiContent/SignInButton"};

// Corners 0 and 2 lie diagonally opposite, which is enough for an upright rectangle. Their x and y
// are taken directly as screen pixels.
Rect ScreenRectOf(const SceneObject& element) {
  const auto corners = element.GetComponent<platform::RectTransform>()->GetWorldCorners();
  return Rect::FromCorners(Vec2(corners[0]), Vec2(corners[2]));
}

// The screen rectangle of every primitive of `subject`, as `view` sees it on a screen of `size` pixels.
Rect ShownRect(const SceneObject& subject, const platform::sdl::CameraView& view, Vec2 size) {
  // Starts inside out, so the first projected point replaces both limits.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const auto* renderer : subject.GetComponentsInChildren<platform::MeshRenderer>(true)) {
    const platform::Mat4 model =
        renderer->gameObject().transform().localToWorld() * platform::sdl::PrimitiveMatrix(*renderer);
    // The three bits of `i` pick the sides of a unit cube: 5 is binary 101, giving (0.5, -0.5,
    // 0.5). `model` then stretches and places that cube as the primitive's bounding box.
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
      const Vec3 s = view.WorldToScreen(Vec3(model * platform::Vec4(corner, 1.f)), size);
      lo = glm::min(lo, Vec2(s));
      hi = glm::max(hi, Vec2(s));
    }
  }
  // A world canvas (the counter's sign) turns to face the camera.
  for (const auto* canvas : subject.GetComponentsInChildren<platform::Canvas>(true)) {
    const SceneObject& object = canvas->gameObject();
    if (!object.activeSelf()) continue;  // the price tag of an offer, not shown with the subject
    // Half the canvas in world units: its layout size, halved, times the scale it inherits from
    // its parents.
    const Vec2 half = object.GetComponent<platform::RectTransform>()->rect().size() * 0.5f *
                      Vec2(object.transform().lossyScale());
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f}) {
        // Turning the offset by the camera's rotation lays the canvas parallel to the view,
        // whatever its own rotation says.
        const Vec3 corner = object.transform().position() + view.rotation * Vec3(sx * half.x, sy * half.y, 0.f);
        const Vec3 s = view.WorldToScreen(corner, size);
        lo = glm::min(lo, Vec2(s));
        hi = glm::max(hi, Vec2(s));
      }
  }
  return Rect::FromCorners(lo, hi);
}

struct WindowSize {
  int width, height;
};

class ShowcaseFraming : public ::testing::TestWithParam<WindowSize> {};

// Places the showcase camera at each subject in turn and compares projected rectangles with the
// screen and the HUD. It does not play the unlock itself, and no frame runs inside the loop, so
// the HUD stays where the first two frames laid it out.
TEST_P(ShowcaseFraming, EveryPresentedSubjectIsWholeOnScreenAndClearOfTheHud) {
  const WindowSize size = GetParam();
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  // Set before the scene loads and the frames run, so that the interface is laid out for this
  // window.
  engine.screen = {size.width, size.height};
  platform::Scene& scene = engine.scenes.LoadScene("Game");
  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);
  platform::Log::SetQuiet(false);
  SceneObject& camera = *CameraManager::Require().commodityCounterCamera;
  const Vec2 screen(float(size.width), float(size.height));
  // The screen without the strip at its bottom. With an inset of 50 on 540 × 960 it would start at
  // y 50 and be 910 high, still ending at 960.
  const Rect free{0.f, engine.screen.bottomInset, screen.x, screen.y - engine.screen.bottomInset};

  std::vector<SceneObject*> subjects;
  SceneObject& shop = *scene.Find("/World/Shops/Shop1");
  for (const char* group : {"Waiters", "Commoditys"})
    for (const auto& child : shop.Find(group)->children()) subjects.push_back(child.get());
  // Guards against an empty or shortened list, with which the loop below would pass without
  // checking much.
  ASSERT_EQ(subjects.size(), 8u);

  for (SceneObject* subject : subjects) {
    camera.transform().SetPosition(subject->transform().position() + Config::CommodityCounterCameraOffset);
    const auto view = platform::sdl::ViewOfCamera(*camera.GetComponent<platform::Camera>(), screen.x / screen.y);
    const Rect shown = ShownRect(*subject, view, screen);
    SCOPED_TRACE(subject->Path());
    // Clipping to the free area leaves the rectangle unchanged exactly when it lies wholly inside.
    EXPECT_EQ(shown.Intersect(free), shown) << "whole on screen: " << shown.x << "," << shown.y << " "
                                            << shown.width << "x" << shown.height;
    for (const char* part : kHudParts) {
      const Rect hud = ScreenRectOf(*scene.Find(part));
      const Rect overlap = shown.Intersect(hud);
      // Compares the area, so rectangles that merely touch along an edge still pass.
      EXPECT_EQ(overlap.width * overlap.height, 0.f) << "under " << part << " at " << hud.x << "," << hud.y << " " << hud.width << "x" << hud.height << " shown " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    }
    // Without a lower limit, a camera set far away would pass the checks above. On a screen 960
    // high the subject must exceed 144 pixels.
    EXPECT_GT(shown.height, screen.y * 0.15f) << "and big enough to see";
  }
}

// The portrait sizes share one shape, 9:16, and the landscape ones 16:9, so within a group just
// the pixel count varies. The lambda ends the test names with the size, such as 540x960, and they
// must stay unique.
INSTANTIATE_TEST_SUITE_P(Windows, ShowcaseFraming,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{360, 640},
                                           WindowSize{1280, 720}, WindowSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
