/*
 * Checks the window's camera mathematics: the projection to screen pixels, the depth in clip
 * space, the default three-quarter view and the view built from a scene camera. Most cases project
 * known points with WorldToScreen, whose x and y are pixels from the bottom-left. The last one
 * holds the result against the engine's own camera, so that drawing and screen-point calculations
 * agree.
 */
#include "platform/sdl/CameraView.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using platform::sdl::CameraView;

// A point straight ahead therefore lands on the centre, (270, 480).
const Vec2 kScreen{540, 960};

TEST(CameraView, SeesTheWorldUnmirrored) {
  CameraView view;  // at the origin looking along +z
  view.position = Vec3(0);
  const Vec3 ahead = view.WorldToScreen({0, 0, 10}, kScreen);
  EXPECT_NEAR(ahead.x, 270.f, 1e-3f);
  EXPECT_NEAR(ahead.y, 480.f, 1e-3f);
  // The z result is the distance along the view direction in world units, not a clip-space depth.
  EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
  EXPECT_GT(view.WorldToScreen({1, 0, 10}, kScreen).x, 270.f) << "world +x is on the right";
  EXPECT_GT(view.WorldToScreen({0, 1, 10}, kScreen).y, 480.f) << "world +y is up";
  EXPECT_LT(view.WorldToScreen({0, 0, -10}, kScreen).z, 0.f) << "behind the camera";
}

TEST(CameraView, DepthGrowsAwayFromTheCameraInClipSpace) {
  CameraView view;
  view.position = Vec3(0);
  auto ndcDepth = [&](float z) {
    const auto clip = view.ViewProjection() * platform::Vec4(0, 0, z, 1);
    // Dividing by w gives normalised depth, which runs from -1 at the near plane to 1 at the far
    // plane.
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(view.nearClip), -1.f, 1e-4f);
  EXPECT_NEAR(ndcDepth(view.farClip), 1.f, 1e-3f);
  EXPECT_LT(ndcDepth(5.f), ndcDepth(6.f));
}

TEST(CameraView, ThreeQuarterViewLooksDownAtItsTarget) {
  const Vec3 target{4, 0, 2};
  const CameraView view = platform::sdl::ThreeQuarterView(target, kScreen.x / kScreen.y);
  EXPECT_GT(view.position.y, target.y);
  EXPECT_LT(view.position.z, target.z) << "from behind the target, as the player walks away along +z";
  const Vec3 onScreen = view.WorldToScreen(target, kScreen);
  // The target has to land on the centre of the screen, here to within half a pixel.
  EXPECT_NEAR(onScreen.x, 270.f, 0.5f);
  EXPECT_NEAR(onScreen.y, 480.f, 0.5f);
}

TEST(CameraView, FollowsASceneCameraOnTheViewportsAspect) {
  platform::Engine engine;
  auto& scene = engine.scenes.CreateScene("Cam");
  auto& object = scene.AddRoot(std::make_unique<platform::SceneObject>("Main Camera"));
  object.SetTag("MainCamera");
  object.transform().SetPosition({1, 8, -6});
  object.transform().SetEulerAngles({45, 10, 0});
  auto& camera = object.AddComponent<platform::Camera>();
  camera.fieldOfView = 40;
  const CameraView view = platform::sdl::ViewOfCamera(camera, float(engine.screen.width) / float(engine.screen.height));
  // Points on different sides and at different depths make an error in rotation, field of view or
  // aspect show up; a point on the view axis would hide the last two.
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, 1, 4), Vec3(-2, 0, 7)}) {
    const Vec3 mine = view.WorldToScreen(p, Vec2(engine.screen.width, engine.screen.height));
    const Vec3 theirs = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(mine.x, theirs.x, 0.05f);
    EXPECT_NEAR(mine.y, theirs.y, 0.05f);
    EXPECT_NEAR(mine.z, theirs.z, 1e-3f);
  }
}

}  // namespace
