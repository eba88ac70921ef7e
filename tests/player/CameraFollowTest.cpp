/*
 * Runs the camera rig in a small scene of its own and judges it by where world points land on the
 * screen. The fixture builds a target and a camera that follows it; each test then changes the
 * screen or moves the target, lets frames pass and projects points through the camera. One test
 * repeats the framing check over portrait, landscape, square and bannered screens, and the other
 * checks that the camera glides to a moved target.
 */
#include "player/CameraFollow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Camera.h"

using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
// The store's walls stand 3 m high.
constexpr float kWallHeight = 3.f;

struct ScreenCase {
  int width, height;
  bool banner = false;  // an ad banner along the bottom
};

// Test names must be unique within the suite, so the suffix keeps 540x960 with a banner apart from
// 540x960 without one.
std::string ScreenName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
         (info.param.banner ? "_banner" : "");
}

// The constructor runs no frame, so a test can still set the screen and the top bar before the rig
// first updates. The scene owns the objects, and the raw pointers to them hold only as long as the
// engine lives.
class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() {
    platform::Scene& scene = engine.scenes.CreateScene("Rig");
    target = &scene.AddRoot(std::make_unique<platform::SceneObject>("Target"));
    target->transform().SetPosition({-6.f, 0.f, 10.f});
    auto& cameraObject = scene.AddRoot(std::make_unique<platform::SceneObject>("Camera"));
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<platform::Camera>();
    camera->fieldOfView = 40.f;
    rig = &cameraObject.AddComponent<CameraFollow>();
    rig->target = platform::Ref<platform::SceneObject>(target);
  }

  // Three simulated seconds, enough for the glide to end so that positions can be compared
  // closely.
  void Settle() {
    for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);
  }
  Vec3 OnScreen(Vec3 world) const { return camera->WorldToScreenPoint(world); }

  platform::Engine engine;
  platform::SceneObject* target = nullptr;
  platform::Camera* camera = nullptr;
  CameraFollow* rig = nullptr;
};

class CameraFollowOnScreens : public CameraFollowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraFollowOnScreens, TheClearPartOfTheScreenFramesTheFloorSpanWithTheTargetBelowItsMiddle) {
  const ScreenCase screen = GetParam();
  engine.screen = {screen.width, screen.height};
  std::shared_ptr<platform::BannerView> banner;
  if (screen.banner) {
    banner = platform::BannerView::Create(engine.System<platform::AdNetwork>(), "unit", platform::AdSize::FullWidth,
                                          platform::AdPosition::Bottom);
    banner->LoadAd(platform::AdRequest::Builder().Build());
  }
  rig->topBar = 200.f;
  Settle();
  const float bottomInset = screen.banner ? platform::AdNetwork::BannerHeight(screen.width, screen.height) : 0.f;
  ASSERT_FLOAT_EQ(engine.screen.bottomInset, bottomInset);
  // The clear part: above the banner, below a top bar of 200 of the 1080 units across the canvas's shorter side.
  const float unit = std::min(float(screen.width), screen.height - bottomInset) / 1080.f;
  // Screen y grows upwards from the bottom edge. At 1280x720 without a banner a unit is 720 / 1080
  // = 0.667 pixels, so the bar takes 133 and the clear part runs from 0 to about 587.
  const float clearBottom = bottomInset, clearTop = screen.height - 200.f * unit;
  const Vec3 t = target->transform().position();
  const Vec3 at = OnScreen(t);
  EXPECT_NEAR(at.x, screen.width * 0.5f, 1.f);
  EXPECT_NEAR(at.y, clearBottom + (clearTop - clearBottom) * rig->targetScreenY, 2.f)
      << "below the middle of the clear part: more of the store ahead shows";

  // Across the target, perpendicular to the view, the shorter of the width and the clear height holds exactly
  // floorSpan metres, so in landscape the top bar covers none of it.
  const float half = rig->floorSpan * 0.5f;
  const bool acrossWidth = float(screen.width) <= clearTop - clearBottom;
  // The camera looks down at a slant, so a vertical span is laid along the camera's own up axis;
  // laid along the floor it would be foreshortened and measure less than floorSpan.
  const Vec3 across = acrossWidth ? Vec3(half, 0.f, 0.f) : camera->transform().rotation() * Vec3(0.f, half, 0.f);
  const Vec3 a = OnScreen(t - across), b = OnScreen(t + across);
  const float shorter = std::min(float(screen.width), clearTop - clearBottom);
  EXPECT_NEAR(acrossWidth ? b.x - a.x : b.y - a.y, shorter, shorter * 0.01f);
  if (!acrossWidth) EXPECT_LE(std::max(a.y, b.y), clearTop + 1.f);
  EXPECT_GT(camera->transform().position().y, kWallHeight * 4.f) << "high above the walls, which never come between";
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFollowOnScreens,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{360, 640}, ScreenCase{1080, 1920},
                                           ScreenCase{1280, 720}, ScreenCase{1920, 1080}, ScreenCase{700, 700},
                                           ScreenCase{540, 960, true}, ScreenCase{1920, 1080, true}),
                         ScreenName);

// The target jumps 10 m at once. The first frame may cover only part of that, more than 0 but
// under 2 m, and after settling the camera has moved the full distance to within a centimetre.
TEST_F(CameraFollowTest, GlidesAfterAMovedTargetWithoutJumping) {
  Settle();
  const Vec3 before = camera->transform().position();
  target->transform().SetPosition(target->transform().position() + Vec3(10.f, 0.f, 0.f));
  engine.Frame(kFrame);
  const float firstStep = camera->transform().position().x - before.x;
  EXPECT_GT(firstStep, 0.f);
  EXPECT_LT(firstStep, 2.f);
  Settle();
  EXPECT_NEAR(camera->transform().position().x - before.x, 10.f, 0.01f);
  EXPECT_NEAR(OnScreen(target->transform().position()).x, engine.screen.width * 0.5f, 1.f);
}

}  // namespace
