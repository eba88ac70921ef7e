/*
 * Renders small scenes offscreen and judges the picture by sampling pixels. The base fixture
 * builds a floor with boxes and a camera; the derived one hides the floor and adds a canvas whose
 * units match image pixels. A test arranges objects, takes one snapshot and then probes points
 * worked out beforehand, either by projecting a world position through the camera or by flipping a
 * canvas position into image rows. Colour checks leave tolerances because shading and smoothed
 * edges shift values. Without a display the tests skip.
 */
#include "platform/sdl/Snapshot.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdl/VirtualDisplay.h"

namespace {

using platform::Color;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;
using platform::sdl::Image;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// The scene owns the new object and the caller gets a reference. Size goes to the renderer, not to
// the transform's scale; boxes of height 1 are placed at y = 0.5 to rest on the floor at y = 0.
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
    // GTEST_SKIP returns from this function alone, leaving scene null; a derived SetUp has to look
    // at IsSkipped before it goes on.
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    scene = &engine.scenes.CreateScene("Snapshot");
    AddPrimitive(*scene, "Floor", MeshRenderer::Shape::Plane, {0, 0, 0}, {20, 1, 20}, floorColor);
    AddPrimitive(*scene, "Red", MeshRenderer::Shape::Box, {3, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
    AddPrimitive(*scene, "Blue", MeshRenderer::Shape::Box, {-3, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.3f, 0.9f, 1});
    // Its underside is at 1.1 - 0.2 = 0.9, which leaves a gap for the camera to see the floor
    // beneath it.
    AddPrimitive(*scene, "Hover", MeshRenderer::Shape::Box, {0, 1.1f, 3}, {0.6f, 0.4f, 0.6f}, {1, 0.9f, 0.3f, 1});
    auto& cameraObject = scene->AddRoot(std::make_unique<platform::SceneObject>("Main Camera"));
    cameraObject.SetTag("MainCamera");
    // From height 9, tilted 40 degrees down, the middle of the view meets the floor near z = -9 +
    // 9 / tan 40 = 1.7, so the boxes around the origin are in frame.
    cameraObject.transform().SetPosition({0, 9, -9});
    cameraObject.transform().SetEulerAngles({40, 0, 0});
    cameraObject.AddComponent<platform::Camera>().fieldOfView = 50;
  }

  // A failed render is reported here and yields an empty image, so callers assert on the size or
  // emptiness before they read pixels.
  Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image();
  }

  // Projects with the same aspect ratio and size as the snapshot, so the result is a pixel of that
  // image. It dereferences Camera::main(), so it needs an active main camera.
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

  // The line of sight to this point passes the box's front face, z = 2.7, at a height of about
  // 0.23, below the underside at 0.9, so the sample is floor and not box. The second point lies
  // 1.5 to the side, on open floor at the same z.
  const float under = Luminance(At(image, {0, 0, 3}));
  const float open = Luminance(At(image, {1.5f, 0, 3}));
  EXPECT_LT(under, open - 0.05f) << "the hovering box casts a soft shadow on the floor below it";

  for (int x = 0; x < kWidth; x += 7) EXPECT_EQ(image.At(x, 5)[3], 255) << "the frame is opaque";
}

TEST_F(SnapshotScene, FallsBackToAThreeQuarterViewWithoutACamera) {
  scene->Find("Main Camera")->SetActive(false);
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  // Projection through At would need the camera just switched off, so the middle pixel (135, 240)
  // is read directly.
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
  // Compared byte for byte, since PNG compression loses nothing; with equal widths, equal arrays
  // also mean equal heights.
  EXPECT_EQ(back->pixels, image.pixels);
}

// A screen canvas (scaled so that one canvas unit is one pixel) over an empty scene, with a world-space canvas
// floating in front of the camera.
class SnapshotInterface : public SnapshotScene {
 protected:
  void SetUp() override {
    SnapshotScene::SetUp();
    if (IsSkipped()) return;
    engine.screen = {kWidth, kHeight};
    scene->Find("Floor")->SetActive(false);
    auto& root = scene->AddRoot(std::make_unique<platform::SceneObject>("Hud"));
    root.AddComponent<platform::RectTransform>();
    root.AddComponent<platform::Canvas>();
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = {float(kWidth), float(kHeight)};
    hud = &root;
  }

  // An element centred at `centre` (pixels from the bottom-left), of `size` pixels.
  platform::SceneObject& Element(platform::SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
    auto& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<platform::RectTransform>();
    // With both anchors on the parent's lower-left corner the position counts from there and the
    // size is absolute. Inside a 100 by 100 viewport, {50, 50} is therefore its middle, wherever
    // the viewport stands.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(centre);
    return object;
  }

  platform::Image& AddImage(platform::SceneObject& parent, const char* name, Vec2 centre, Vec2 size, Color colour,
                            const char* sprite = "white") {
    auto& image = Element(parent, name, centre, size).AddComponent<platform::Image>();
    image.color = colour;
    image.sprite = sprite;
    return image;
  }

  // Rows of the image from the top.
  static Color Pixel(const Image& image, Vec2 bottomLeft) {
    // Canvas row 0 becomes image row 479 and y = 439 becomes row 40; without the - 1, y = 0 would
    // ask for row 480, past the last one.
    return image.ColorAt(int(bottomLeft.x), kHeight - 1 - int(bottomLeft.y));
  }

  platform::SceneObject* hud = nullptr;
};

// Distance in RGB, alpha ignored: one channel may be off by 0.1, but two channels off by 0.1 give
// 0.14 and fail.
bool IsColour(Color c, Vec3 expected) { return glm::length(Vec3(c) - expected) < 0.12f; }

TEST_F(SnapshotInterface, DrawsImagesWithTheirSpritesAndExactFills) {
  AddImage(*hud, "Red", {60, 400}, {80, 80}, {1, 0, 0, 1}, "panel").type = platform::Image::Type::Sliced;
  auto& radial = AddImage(*hud, "Radial", {200, 400}, {100, 100}, {0, 0, 1, 1});
  radial.type = platform::Image::Type::Filled;
  radial.fillMethod = platform::Image::FillMethod::Radial360;
  radial.fillOrigin = 0;  // bottom, growing clockwise: a quarter covers the lower-left quadrant
  radial.SetFillAmount(0.25f);
  // Runs from x = 35 to 235, so half full ends at 135, between the probes at 100 and 170.
  auto& bar = AddImage(*hud, "Bar", {135, 250}, {200, 30}, {0, 1, 0, 1});
  bar.type = platform::Image::Type::Filled;
  bar.fillMethod = platform::Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.5f);
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());

  EXPECT_TRUE(IsColour(Pixel(image, {60, 400}), {1, 0, 0}));
  // The panel spans 20 to 100 by 360 to 440, so this is a pixel just inside its upper-left corner.
  EXPECT_FALSE(IsColour(Pixel(image, {21, 439}), {1, 0, 0})) << "the panel's corners are rounded";
  EXPECT_TRUE(IsColour(Pixel(image, {175, 375}), {0, 0, 1})) << "lower-left quadrant filled";
  for (Vec2 p : {Vec2(225, 375), Vec2(175, 425), Vec2(225, 425)})
    EXPECT_FALSE(IsColour(Pixel(image, p), {0, 0, 1})) << p.x << "," << p.y;
  EXPECT_TRUE(IsColour(Pixel(image, {100, 250}), {0, 1, 0})) << "left half of the bar";
  EXPECT_FALSE(IsColour(Pixel(image, {170, 250}), {0, 1, 0})) << "right half stays empty";
}

TEST_F(SnapshotInterface, RadialFillsGrowFromTheirOriginInTheirDirection) {
  struct Case {
    int origin;  // 0 bottom, 1 right, 2 top, 3 left
    bool clockwise;
    float amount;
    const char* quadrants;  // filled ones among lower-left, lower-right, upper-left, upper-right, as "LL LR UL UR"
  };
  // Read a case by walking from the origin: starting at the right and going clockwise passes the
  // bottom first, so half a turn fills lower right and then lower left.
  const Case cases[] = {
      {0, true, 0.25f, "LL"},         {0, false, 0.25f, "LR"},         {2, true, 0.25f, "UR"},
      {1, true, 0.5f, "LL LR"},       {3, true, 0.75f, "LR UL UR"},    {0, true, 1.f, "LL LR UL UR"},
      {1, false, 0.25f, "UR"},        {2, false, 0.5f, "LL UL"},       {0, true, 0.f, ""},
  };
  for (int i = 0; i < 9; ++i) {
    const Case& c = cases[i];
    // Three by three grid with centres 85 apart; elements of 80 leave 5 pixels between neighbours,
    // so one does not reach the next one's probes. Case 4 sits at (135, 315).
    auto& image = AddImage(*hud, "Radial", {50.f + 85.f * float(i % 3), 400.f - 85.f * float(i / 3)}, {80, 80},
                           {0, 0, 1, 1});
    // fillMethod keeps its default here, and the expectations hold only if that is the full-circle
    // radial fill.
    image.type = platform::Image::Type::Filled;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
  }
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  for (int i = 0; i < 9; ++i) {
    const Vec2 centre{50.f + 85.f * float(i % 3), 400.f - 85.f * float(i / 3)};
    const std::pair<const char*, Vec2> quadrants[] = {
        {"LL", {-20, -20}}, {"LR", {20, -20}}, {"UL", {-20, 20}}, {"UR", {20, 20}}};
    for (const auto& [name, offset] : quadrants) {
      const bool filled = std::string(cases[i].quadrants).find(name) != std::string::npos;
      EXPECT_EQ(IsColour(Pixel(image, centre + offset), {0, 0, 1}), filled) << "case " << i << " quadrant " << name;
    }
  }
}

TEST_F(SnapshotInterface, HorizontalFillsStartAtTheirOriginSide) {
  for (int origin = 0; origin < 2; ++origin) {
    // Both bars run from x = 35 to 235 and a quarter is 50 wide: origin 0 fills 35 to 85 at y =
    // 300, origin 1 fills 185 to 235 at y = 240.
    auto& bar = AddImage(*hud, "Bar", {135, 300.f - 60.f * float(origin)}, {200, 30}, {0, 1, 0, 1});
    bar.type = platform::Image::Type::Filled;
    bar.fillMethod = platform::Image::FillMethod::Horizontal;
    bar.fillOrigin = origin;
    bar.SetFillAmount(0.25f);
  }
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  EXPECT_TRUE(IsColour(Pixel(image, {45, 300}), {0, 1, 0})) << "from the left: its first quarter";
  EXPECT_FALSE(IsColour(Pixel(image, {100, 300}), {0, 1, 0}));
  EXPECT_TRUE(IsColour(Pixel(image, {225, 240}), {0, 1, 0})) << "from the right: its last quarter";
  EXPECT_FALSE(IsColour(Pixel(image, {170, 240}), {0, 1, 0}));
}

TEST_F(SnapshotInterface, BorderedSpritesStaySlicedAndFillsCutThem) {
  auto& bar = AddImage(*hud, "Bar", {135, 300}, {200, 40}, {1, 0, 0, 1}, "bar");
  bar.type = platform::Image::Type::Filled;
  bar.fillMethod = platform::Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.5f);
  AddImage(*hud, "Panel", {135, 150}, {240, 60}, {0, 0, 1, 1}, "panel");  // Simple, yet sliced
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  EXPECT_FALSE(IsColour(Pixel(image, {37, 318}), {1, 0, 0})) << "the bar's end is round";
  EXPECT_TRUE(IsColour(Pixel(image, {55, 300}), {1, 0, 0}));
  // The fill ends at x = 135. Probing at 133, 4 pixels from the bottom and top edges, shows that
  // the cut is vertical and the round end was not squeezed into the filled half.
  for (float y : {284.f, 300.f, 316.f}) EXPECT_TRUE(IsColour(Pixel(image, {133, y}), {1, 0, 0})) << "cut straight at " << y;
  EXPECT_FALSE(IsColour(Pixel(image, {138, 300}), {1, 0, 0}));
  EXPECT_FALSE(IsColour(Pixel(image, {16, 179}), {0, 0, 1})) << "the panel's corner stays round";
  EXPECT_TRUE(IsColour(Pixel(image, {30, 150}), {0, 0, 1})) << "while its sides are not squeezed";
}

TEST_F(SnapshotInterface, MasksClipTheirChildrenAndTextsAreDrawn) {
  auto& viewport = Element(*hud, "Viewport", {135, 300}, {100, 100});
  viewport.AddComponent<platform::RectMask2D>();
  // Reaches from x = 5 to 265 on screen while the viewport covers only 85 to 185, so the probe at
  // x = 30 is inside the image and outside the mask.
  AddImage(viewport, "Wide", {50, 50}, {260, 60}, {1, 0.5f, 0, 1});
  auto& text = Element(*hud, "Label", {135, 120}, {240, 60}).AddComponent<platform::Text>();
  text.text = "金币 <color=#FF0000>100</color>";
  text.fontSize = 40;
  text.alignment = platform::Text::Alignment::MiddleCenter;
  text.color = {1, 1, 1, 1};
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());

  EXPECT_TRUE(IsColour(Pixel(image, {135, 300}), {1, 0.5f, 0}));
  EXPECT_FALSE(IsColour(Pixel(image, {30, 300}), {1, 0.5f, 0})) << "outside the viewport nothing shows";
  int white = 0, red = 0;
  // Loops over the label's own rectangle, 15 to 255 by 90 to 150. Glyph pixels are counted, not
  // probed, so the check does not depend on exact letter positions.
  for (int x = 15; x < 255; ++x)
    for (int y = 90; y < 150; ++y) {
      white += IsColour(Pixel(image, Vec2(x, y)), {1, 1, 1});
      red += IsColour(Pixel(image, Vec2(x, y)), {1, 0, 0});
    }
  EXPECT_GT(white, 100) << "the Chinese words in the text's colour";
  EXPECT_GT(red, 50) << "the number in its <color>";
}

TEST_F(SnapshotInterface, WorldCanvasesFloatWhereTheyAreAndFaceTheCamera) {
  // Built before it joins the scene, as content is: a canvas wakes with its render mode set.
  auto tag = std::make_unique<platform::SceneObject>("Tag");
  auto& rect = tag->AddComponent<platform::RectTransform>();
  rect.sizeDelta = {100, 100};
  rect.Layout();  // before placing it by hand
  tag->transform().SetPosition({0, 2, 0});
  tag->transform().SetEulerAngles({0, 90, 0});  // edge-on to the camera unless turned to face it
  // 100 units at 0.01 make a disc one world unit wide, from -0.5 to 0.5: x = 0.3 is inside and 0.7
  // outside.
  tag->transform().SetLocalScale(Vec3(0.01f));
  tag->AddComponent<platform::Canvas>().renderMode = platform::Canvas::RenderMode::WorldSpace;
  auto& dot = tag->CreateChild("Dot");
  dot.AddComponent<platform::RectTransform>().sizeDelta = {100, 100};
  auto& disc = dot.AddComponent<platform::Image>();
  disc.sprite = "circle";
  disc.color = {0, 0.8f, 0, 1};
  // The move empties tag; rect, dot and disc still refer to objects now owned by the scene.
  scene->AddRoot(std::move(tag));
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  EXPECT_TRUE(IsColour(At(image, {0, 2, 0}), {0, 0.8f, 0}));
  EXPECT_TRUE(IsColour(At(image, {0.3f, 2, 0}), {0, 0.8f, 0})) << "seen face-on, not edge-on";
  EXPECT_FALSE(IsColour(At(image, {0.7f, 2, 0}), {0, 0.8f, 0})) << "one world unit across";
}

}  // namespace
