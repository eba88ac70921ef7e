#include "platform/sdl/Snapshot.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Camera.h"
#include "sdl/VirtualDisplay.h"

namespace {

using platform::Color;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;
using platform::sdl::Image;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

platform::SceneObject& AddPrimitive(platform::Scene& scene, const char* name, MeshRenderer::Shape shape, Vec3 at,
                                    Vec3 size, Color color) {
  auto& object = scene.AddRoot(std::make_unique<platform::SceneObject>(name));
  object.transform().SetPosition(at);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  renderer.size = size;
  renderer.color = color;
  return object;
}

// A pastel floor, a red box on the right (+x), a blue one on the left and a small yellow box hovering over the
// floor, seen by a main camera from behind and above.
class SnapshotScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    scene = &engine.scenes.CreateScene("Snapshot");
    AddPrimitive(*scene, "Floor", MeshRenderer::Shape::Plane, {0, 0, 0}, {20, 1, 20}, floorColor);
    AddPrimitive(*scene, "Red", MeshRenderer::Shape::Box, {3, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
    AddPrimitive(*scene, "Blue", MeshRenderer::Shape::Box, {-3, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.3f, 0.9f, 1});
    AddPrimitive(*scene, "Hover", MeshRenderer::Shape::Box, {0, 1.1f, 3}, {0.6f, 0.4f, 0.6f}, {1, 0.9f, 0.3f, 1});
    auto& cameraObject = scene->AddRoot(std::make_unique<platform::SceneObject>("Main Camera"));
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 9, -9});
    cameraObject.transform().SetEulerAngles({40, 0, 0});
    cameraObject.AddComponent<platform::Camera>().fieldOfView = 50;
  }

  Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image();
  }

  Vec2 PixelOf(Vec3 world) {
    const auto view = platform::sdl::ViewOfCamera(*platform::Camera::main(), float(kWidth) / float(kHeight));
    const Vec3 s = view.WorldToScreen(world, Vec2(kWidth, kHeight));
    return {s.x, float(kHeight) - s.y};  // image rows run from the top
  }

  Color At(const Image& image, Vec3 world) {
    const Vec2 p = PixelOf(world);
    return image.ColorAt(int(p.x), int(p.y));
  }

  const Color floorColor{0.95f, 0.88f, 0.80f, 1.f};
  platform::Engine engine;
  platform::Scene* scene = nullptr;
};

float Luminance(Color c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

TEST_F(SnapshotScene, DrawsTheSceneUnmirroredWithItsFloorAndShadows) {
  const Image image = Shoot();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  const Color red = At(image, {3, 0.5f, 0});
  EXPECT_GT(red.x, red.z + 0.3f) << "the red box must be where world +x puts it: on the right";
  const Color blue = At(image, {-3, 0.5f, 0});
  EXPECT_GT(blue.z, blue.x + 0.3f);
  EXPECT_GT(PixelOf({3, 0.5f, 0}).x, kWidth * 0.5f);

  const Color floor = At(image, {0, 0, -1});
  EXPECT_NEAR(floor.x, floorColor.x, 0.25f) << "the floor faces the camera and must not be culled";
  EXPECT_GT(floor.x, floor.z);

  const float under = Luminance(At(image, {0, 0, 3}));
  const float open = Luminance(At(image, {1.5f, 0, 3}));
  EXPECT_LT(under, open - 0.05f) << "the hovering box casts a soft shadow on the floor below it";

  for (int x = 0; x < kWidth; x += 7) EXPECT_EQ(image.At(x, 5)[3], 255) << "the frame is opaque";
}

TEST_F(SnapshotScene, FallsBackToAThreeQuarterViewWithoutACamera) {
  scene->Find("Main Camera")->SetActive(false);
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  const Color centre = image.ColorAt(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(centre.x, floorColor.x, 0.25f) << "the view looks down at the floor around the origin";
}

TEST_F(SnapshotScene, WritesAPngThatReadsBackTheSame) {
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  const std::string path = ::testing::TempDir() + "snapshot.png";
  std::string error;
  ASSERT_TRUE(platform::sdl::SavePng(path, image, error)) << error;
  auto back = platform::sdl::LoadPng(path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, image.width);
  EXPECT_EQ(back->pixels, image.pixels);
}

}  // namespace
