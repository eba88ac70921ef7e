/*
 * Builds small scenes out of mesh renderers, flattens them into a draw list and checks what landed
 * there: opaque instances, see-through instances and ground shadows. The fixture holds an engine
 * with one scene and one root; tests hang renderers below the root through Add, adjust the
 * renderer it returns, then call Collect, which reads the engine's active scene. Scene changes
 * have to come before Collect, because the list is checked as a finished result. The tests index
 * into the lists, so they rely on entries coming in scene order, with the shadow of a whole model
 * after those of loose casters.
 */
#include "platform/sdl/DrawList.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace {

using platform::Color;
using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vec3;
using platform::Vec4;
using platform::sdl::DrawList;

// Transforms a point, not a direction: the w of 1 lets the matrix's translation take part.
Vec3 Apply(const platform::Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.f)); }

class DrawListTest : public ::testing::Test {
 protected:
  // Returns the renderer itself, so a test can go on to set its colour, size or shadow flag, or
  // reach its object through gameObject().
  MeshRenderer& Add(SceneObject& parent, const char* name, Vec3 at, MeshRenderer::Shape shape = MeshRenderer::Shape::Box) {
    auto& o = parent.CreateChild(name);
    o.transform().SetLocalPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    return r;
  }
  // Without a pose function the objects are taken with their own transforms alone.
  DrawList Collect(const platform::sdl::PoseFunction& pose = nullptr) {
    DrawList list;
    platform::sdl::CollectScene(*engine.activeScene(), pose, shadows, list);
    return list;
  }

  // The order of these members matters: the scene is created by the engine and the root is added
  // to the scene, and members are initialised from top to bottom.
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Draw");
  SceneObject& root = scene.AddRoot(std::make_unique<SceneObject>("Root"));
  platform::sdl::ShadowSettings shadows;
};

TEST_F(DrawListTest, TakesEnabledRenderersOfActiveObjectsInSceneOrder) {
  Add(root, "A", {1, 0, 0});
  // Three separate ways of being left out: the object is inactive, the renderer is disabled, or,
  // as with UnderHidden, an active object sits below an inactive parent.
  Add(root, "Hidden", {2, 0, 0}).gameObject().SetActive(false);
  Add(root, "Off", {3, 0, 0}).SetEnabled(false);
  auto& parentOff = root.CreateChild("ParentOff");
  Add(parentOff, "UnderHidden", {4, 0, 0});
  parentOff.SetActive(false);
  Add(root, "B", {5, 0, 0});
  const DrawList list = Collect();
  ASSERT_EQ(list.opaque.size(), 2u);
  // Column 3 of the matrix is its translation, so its x tells which object an instance came from:
  // 1 is A and 5 is B.
  EXPECT_FLOAT_EQ(list.opaque[0].model[3].x, 1.f);
  EXPECT_FLOAT_EQ(list.opaque[1].model[3].x, 5.f);
}

TEST_F(DrawListTest, SeeThroughColoursGoToTheirOwnList) {
  Add(root, "Glass", {0, 0, 0}).color = Color(1, 1, 1, 0.5f);
  Add(root, "Solid", {0, 0, 0});
  const DrawList list = Collect();
  EXPECT_EQ(list.opaque.size(), 1u);
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_FLOAT_EQ(list.transparent[0].color.w, 0.5f);
}

// The centre is scaled along with the object, so y becomes 2 × 0.5 = 1. The unit corner adds half
// the size times the scale: x 12 + 2 × 0.5 × 1 = 13, y 1 + 2 × 0.5 × 2 = 3, z 2 × 0.5 × 3 = 3.
TEST_F(DrawListTest, InstancesCombineParentTransformsCentreAndSize) {
  root.transform().SetPosition({10, 0, 0});
  root.transform().SetLocalScale(Vec3(2.f));
  auto& r = Add(root, "Box", {1, 0, 0});
  r.center = {0, 0.5f, 0};
  r.size = {1, 2, 3};
  const DrawList list = Collect();
  ASSERT_EQ(list.opaque.size(), 1u);
  const auto& m = list.opaque[0].model;
  EXPECT_EQ(Apply(m, {0, 0, 0}), Vec3(12, 1, 0)) << "parent 10 + 2 × (1 + centre)";
  EXPECT_EQ(Apply(m, {0.5f, 0.5f, 0.5f}), Vec3(13, 3, 3)) << "a unit corner reaches half the scaled size";
}

TEST_F(DrawListTest, ShapesScaleByTheirOwnRules) {
  struct Case {
    MeshRenderer::Shape shape;
    Vec3 size;
    Vec3 unitCorner;  // where the unit mesh point (0.5, 0.5, 0.5) lands
    int capsuleTenths;
  };
  // A box halves each side. The cylinder and capsule take their width from x and ignore the z of
  // 9. The capsule's corner stays at 0.25 on every axis, so its height of 1.5 is not in the
  // matrix; it shows up in the mesh key, where 30 is ten times 1.5 / 0.5.
  const Case cases[] = {
      {MeshRenderer::Shape::Box, {1, 2, 3}, {0.5f, 1, 1.5f}, 0},
      {MeshRenderer::Shape::Cylinder, {2, 4, 9}, {1, 2, 1}, 0},  // diameter x, height y
      {MeshRenderer::Shape::Capsule, {0.5f, 1.5f, 9}, {0.25f, 0.25f, 0.25f}, 30},
      {MeshRenderer::Shape::Sphere, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0},
  };
  for (const Case& c : cases) {
    MeshRenderer r;
    r.shape = c.shape;
    r.size = c.size;
    EXPECT_EQ(Apply(platform::sdl::PrimitiveMatrix(r), Vec3(0.5f)), c.unitCorner) << int(c.shape);
    EXPECT_EQ(platform::sdl::KeyOf(r).capsuleTenths, c.capsuleTenths) << int(c.shape);
  }
}

TEST_F(DrawListTest, PosesApplyAfterTheObjectsOwnTransform) {
  auto& model = root.CreateChild("Mode");
  model.transform().SetLocalPosition({0, 0, 5});
  Add(model, "Body", {0, 1, 0});
  // The pose answers for one object only and returns the identity for the rest, yet the Body below
  // it moves too: 1 + 0.25 = 1.25 in y, with the model's own 5 in z.
  const DrawList list = Collect([&](const SceneObject& o) {
    return &o == &model ? glm::translate(platform::Mat4(1.f), Vec3(0, 0.25f, 0)) : platform::Mat4(1.f);
  });
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(Apply(list.opaque[0].model, Vec3(0)), Vec3(0, 1.25f, 5));
}

// The boxes reach half a unit down from their centres, so OnFloor has its underside at 0, Raised
// at 2 and TooHigh at 5.5. The two expected shadows take x and z from their caster and y from the
// ground height.
TEST_F(DrawListTest, ShadowsFallUnderCastersAndFadeWithHeight) {
  Add(root, "OnFloor", {0, 0.5f, 0});
  Add(root, "Raised", {3, 2.5f, 0});
  Add(root, "TooHigh", {6, 6.f, 0});
  Add(root, "NoShadow", {9, 0.5f, 0}).castShadow = false;
  Add(root, "Floor", {0, 0, 0}, MeshRenderer::Shape::Plane).size = {4, 1, 4};
  Add(root, "Wall", {0, 1, 8}).size = {20, 2, 1};
  Add(root, "Spot", {0, 0.01f, 4}, MeshRenderer::Shape::Cylinder).size = {0.8f, 0.02f, 0.8f};
  const DrawList list = Collect();
  ASSERT_EQ(list.shadows.size(), 2u) << "nothing from the plane, the wall, the paper-thin spot";
  EXPECT_EQ(list.shadows[0].centre, Vec3(0, shadows.groundHeight, 0));
  EXPECT_FLOAT_EQ(list.shadows[0].strength, shadows.strength);
  EXPECT_GT(list.shadows[0].radii.x, 0.5f) << "a little wider than the caster";
  EXPECT_EQ(list.shadows[1].centre, Vec3(3, shadows.groundHeight, 0));
  EXPECT_LT(list.shadows[1].strength, list.shadows[0].strength);
  EXPECT_GT(list.shadows[1].radii.x, list.shadows[0].radii.x) << "higher casters spread their shadow";
}

TEST_F(DrawListTest, AModelCastsOneShadowOverAllItsParts) {
  auto& keeper = root.CreateChild("Keeper");
  keeper.transform().SetLocalPosition({5, 0, 0});
  auto& model = keeper.CreateChild("Mode");
  Add(model, "Body", {0, 1, 0}).size = {0.6f, 1.2f, 0.6f};
  // The sleeve hangs one level deeper than the other parts and still has to count towards the
  // model's shadow. The arms reach from -0.6 to 0.6 around the keeper's x of 5, which is why the
  // joint radius must exceed 0.6 and the centre stay at 5.
  auto& arm = model.CreateChild("ArmL");
  Add(arm, "Sleeve", {-0.5f, 1, 0}).size = {0.2f, 0.6f, 0.2f};
  Add(model, "ArmR", {0.5f, 1, 0}).size = {0.2f, 0.6f, 0.2f};
  Add(root, "Loose", {-5, 0.5f, 0});
  const DrawList list = Collect();
  ASSERT_EQ(list.shadows.size(), 2u);
  EXPECT_EQ(list.shadows[0].centre.x, -5.f) << "loose casters first";
  const auto& joint = list.shadows[1];
  EXPECT_NEAR(joint.centre.x, 5.f, 1e-5f);
  EXPECT_GT(joint.radii.x, 0.6f) << "from one arm to the other";
}

TEST_F(DrawListTest, AModelTooWideForOneShadowKeepsOnePerPart) {
  auto& model = root.CreateChild("Mode");
  // Together the two boxes would span x from -4.5 to 4.5, with nothing in between to shade.
  Add(model, "Left", {-4, 0.5f, 0});
  Add(model, "Right", {4, 0.5f, 0});
  EXPECT_EQ(Collect().shadows.size(), 2u);
}

TEST_F(DrawListTest, ShadowsLieOnTheHighestGroundBelowTheirCaster) {
  Add(root, "Floor", {0, 0.3f, 0}).size = {10, 0.1f, 10};  // a slab whose top is at 0.35
  Add(root, "Carpet", {3, 0.4f, 0}, MeshRenderer::Shape::Plane).size = {2, 1, 2};
  Add(root, "Shelf", {-3, 2.f, 0}).size = {2, 0.1f, 2};  // above the caster below: not its ground
  // The underside is at 0.85 - 0.5 = 0.35, exactly the top of the slab. OnCarpet has its underside
  // at 0.4, where both slab and carpet lie below it and the higher one must win.
  Add(root, "OnFloor", {0, 0.85f, 0});
  Add(root, "OnCarpet", {3, 0.9f, 0});
  Add(root, "UnderShelf", {-3, 0.85f, 0});
  // The slab only covers x from -5 to 5, so at x 20 the shadow falls back to the ground height of
  // the settings.
  Add(root, "OffTheFloor", {20, 0.5f, 0});
  const DrawList list = Collect();
  ASSERT_EQ(list.shadows.size(), 4u) << "slabs and planes cast none";
  EXPECT_FLOAT_EQ(list.shadows[0].centre.y, 0.35f);
  EXPECT_FLOAT_EQ(list.shadows[1].centre.y, 0.4f);
  EXPECT_FLOAT_EQ(list.shadows[2].centre.y, 0.35f);
  EXPECT_FLOAT_EQ(list.shadows[3].centre.y, shadows.groundHeight);
  EXPECT_FLOAT_EQ(list.shadows[0].strength, shadows.strength) << "standing on its ground";
}

}  // namespace
