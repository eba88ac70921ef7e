/*
 * Poses a small keeper model from its animator's parameters at chosen times and checks where
 * points on it end up. A poser is built for one moment and returns a matrix per object, the
 * identity meaning that nothing is added. The fixture gives the model an animator and a body with
 * limbs; each test sets flags or plays a state first and then asks for poses. Since the time is
 * passed in, no engine frames need to run.
 */
#include "platform/sdl/ModelPoser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

using platform::Animator;
using platform::Mat4;
using platform::SceneObject;
using platform::Vec3;
using platform::sdl::ModelPoser;

// Builds the controller from JSON text; malformed text makes the parser throw, which fails the
// test.
std::shared_ptr<const platform::AnimatorController> Controller(const char* json) {
  return std::make_shared<const platform::AnimatorController>(
      platform::AnimatorController::FromJson(nlohmann::json::parse(json)));
}

const char* const kKeeper = R"({
  "clips": [{"name": "Idle", "length": 1.0}, {"name": "Walk", "length": 0.5}],
  "parameters": {"Move": false, "Serve": false},
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}]
})";

const char* const kMoney = R"({
  "clips": [{"name": "Money", "length": 2.0}],
  "states": [{"name": "Money", "clip": "Money"}]
})";

Vec3 Moved(const Mat4& m, Vec3 p) { return Vec3(m * platform::Vec4(p, 1.f)); }

// A keeper whose model "Mode" carries the animator, with arms and legs under a "Body" child, and a hat too deep
// to be a limb of it.
class ModelPoserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scene = engine.scenes.CreateScene("Poses");
    auto& keeper = scene.AddRoot(std::make_unique<SceneObject>("Keeper"));
    model = &keeper.CreateChild("Mode");
    animator = &model->AddComponent<Animator>();
    animator->SetController(Controller(kKeeper));
    auto& body = model->CreateChild("Body");
    armL = &body.CreateChild("ArmL");
    armR = &body.CreateChild("ArmR");
    legLeft = &body.CreateChild("LegLeft");
    // Sits four levels below the model, while the arms and the leg sit two below. Its name starts
    // like an arm's, so the depth alone has to keep it still.
    deepArm = &body.CreateChild("Hat").CreateChild("Deep").CreateChild("ArmX");
  }

  platform::Engine engine;
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
  SceneObject *armL = nullptr, *armR = nullptr, *legLeft = nullptr, *deepArm = nullptr;
};

TEST_F(ModelPoserTest, StandingStillLeavesEverythingAsItIs) {
  // The time is not zero, so any movement that ran without a flag would show.
  const ModelPoser poser(3.3);
  for (SceneObject* o : {model, armL, armR, legLeft}) EXPECT_EQ(poser.Pose(*o), Mat4(1.f)) << o->name();
}

TEST_F(ModelPoserTest, WalkingBobsTheModelAndSwingsLimbsInOpposition) {
  animator->SetBool("Move", true);
  float lowest = 1e9f, highest = -1e9f;
  // Samples one second in 60 steps, close enough together to come within 0.01 of the top of the
  // bob.
  for (int i = 0; i < 60; ++i) {
    const float y = Moved(ModelPoser(i / 60.0).Pose(*model), Vec3(0.f)).y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_GE(lowest, -1e-4f) << "the bob never sinks into the floor";
  EXPECT_NEAR(highest, ModelPoser::kBobHeight, 0.01f);

  const ModelPoser poser(0.37);
  // The point one unit below the shoulder stands for the hand. Swinging moves it along z, forward
  // for one arm and back for the other.
  const Vec3 handL = Moved(poser.Pose(*armL), {0, -1, 0}), handR = Moved(poser.Pose(*armR), {0, -1, 0});
  EXPECT_NE(handL.z, 0.f);
  EXPECT_NEAR(handL.z, -handR.z, 1e-4f) << "left and right swing opposite ways";
  EXPECT_EQ(poser.Pose(*deepArm), Mat4(1.f)) << "too far below the animator to be its limb";
}

TEST_F(ModelPoserTest, CarryingHoldsTheArmsForward) {
  animator->SetBool("Serve", true);
  // Several times are tried because the arms must stay raised throughout, not just at one moment.
  for (double t : {0.0, 0.4, 1.3}) {
    const Vec3 hand = Moved(ModelPoser(t).Pose(*armL), {0, -1, 0});
    EXPECT_GT(hand.z, 0.9f) << "the hand points forward (+z) at " << t;
  }
  animator->SetBool("Move", true);
  EXPECT_GT(Moved(ModelPoser(0.2).Pose(*armR), {0, -1, 0}).z, 0.9f) << "still holding while walking";
}

TEST_F(ModelPoserTest, MoneyPilesSpinOneTurnPerLoopOfTheirClip) {
  auto& pile = engine.activeScene()->AddRoot(std::make_unique<SceneObject>("Money"));
  auto& spin = pile.AddComponent<Animator>();
  spin.SetController(Controller(kMoney));
  // Starts a quarter of the way through the clip. The quarter turn carries a point at z 1 to x 1.
  spin.Play("Money", -1, 0.25f);
  const Vec3 quarter = Moved(ModelPoser(0).Pose(pile), {0, 0, 1});
  EXPECT_NEAR(quarter.x, 1.f, 1e-3f) << "a quarter turn about y";
  // One and a half loops look the same as half a loop, so the point ends up opposite, at z -1.
  spin.Play("Money", -1, 1.5f);
  const Vec3 half = Moved(ModelPoser(0).Pose(pile), {0, 0, 1});
  EXPECT_NEAR(half.z, -1.f, 1e-3f);
  spin.SetEnabled(false);
  EXPECT_EQ(ModelPoser(0).Pose(pile), Mat4(1.f)) << "a flying pile's animator is off: no spin";
}

TEST_F(ModelPoserTest, ParametersTheControllerLacksCountAsUnsetWithoutComplaint) {
  std::vector<std::string> lines;
  const int id = platform::Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
  // This controller has no parameters at all, so looking up Move must find nothing and still log
  // nothing.
  animator->SetController(Controller(kMoney));
  EXPECT_FALSE(platform::sdl::AnimatorFlag(*animator, "Move"));
  EXPECT_EQ(ModelPoser(1.0).Pose(*armL), Mat4(1.f));
  // The listener writes to a local vector, so it is removed before that goes away.
  platform::Log::RemoveListener(id);
  // The message is evaluated only when the check fails, and then there is a first line to show.
  EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
