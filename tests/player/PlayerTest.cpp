/*
 * Drives the shop keeper in a small live scene and checks walking, the carried stack, the overhead
 * canvas and money collection. Input is faked by writing the knob's state and position, which the
 * shop keeper's update reads during engine.Frame, so results of the stick, the animator and the
 * tweens show only after frames have run. Calls such as GetCommodityHeight and SetServeStates act
 * at once. The money tests extend the same fixture with a pile template and follow a pile from the
 * ground through its flight to the summed message.
 */
#include "player/Player.h"

#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/GestureController.h"
#include "player/PlayerFixture.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

// The fixed step lets durations be counted in frames: 0.15 s is exactly nine of them.
constexpr float kFrame = 1.f / 60.f;

/// A live scene with a game manager, the joystick's knob (steered by setting its state) and the shop keeper at
/// the origin facing +z.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    fixture::AddGameManager(scene);
    auto stick = std::make_unique<SceneObject>("Core");
    knob = &stick->AddComponent<GestureController>();
    scene.AddRoot(std::move(stick));
    player = scene.AddRoot(fixture::MakePlayer()).GetComponent<Player>();
  }

  /// The stick dragged to (x, y) of its background (Move), or released.
  void Stick(float x, float y) {
    knob->downType = DownType::Move;
    knob->transform().SetLocalPosition({x, y, 0.f});
  }
  void Release() {
    knob->downType = DownType::Up;
    knob->transform().SetLocalPosition(Vec3(0.f));
  }
  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.25 s gives 15.5, cut to 15.
    // Without it, a product slightly below a whole number would lose a frame.
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }
  Vec3 Position() const { return player->transform().position(); }

  /// A product of `kind` carried on the plate at local height `y`.
  SceneObject& Carried(CommodityType kind, float y) {
    SceneObject& product = player->Content()->CreateChild("Product");
    product.AddComponent<Commodity>().type = kind;
    product.transform().SetLocalPosition({0.f, y, 0.f});
    // Called for its side effect of appending the product to commodityList; the returned height is
    // dropped because the caller chose y itself.
    player->GetCommodityHeight(product);
    return product;
  }

  // Must be declared before scene, which is initialised from it. The scene owns the objects behind
  // knob and player, so these are plain pointers.
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  GestureController* knob = nullptr;
  Player* player = nullptr;
};

}  // namespace

TEST_F(PlayerTest, StickUpWalksAlongWorldZAtPlayerSpeed) {
  Stick(0.f, 60.f);
  Run(1.f);
  EXPECT_TRUE(player->isMove);
  // Sixty frames of 7.5 / 60 = 0.125 m each make 7.5 m. The shop keeper already faces +z, so no
  // distance is lost in turning.
  EXPECT_NEAR(Position().z, 7.5f, 1e-3f);
  EXPECT_NEAR(Position().x, 0.f, 1e-4f);
}

TEST_F(PlayerTest, StickRightTurnsTowardWorldXWalkingAnArc) {
  Stick(80.f, 0.f);
  engine.Frame(kFrame);
  EXPECT_GT(Position().x, 0.f);
  EXPECT_GT(Position().z, 0.f);  // still mostly facing +z in the first frame
  Run(2.f);
  const Vec3 facing = player->transform().forward();
  EXPECT_NEAR(facing.x, 1.f, 1e-3f);
  EXPECT_NEAR(facing.z, 0.f, 1e-2f);
  // The path walked is 7.5 × (2 + 1/60) = 15.125 m, and the straight distance from the origin has
  // to be shorter because of the curve at the start. The bound of 12 m below keeps that curve from
  // growing wide.
  EXPECT_LT(glm::length(Position()), 7.5f * (2.f + kFrame));  // an arc is shorter than the path walked
  EXPECT_GT(Position().x, 12.f);
}

TEST_F(PlayerTest, StandsStillWhileMovementIsDisabledOrTheStickIsCentred) {
  // The first case pushes the stick while movement is disabled; the second allows movement but
  // leaves a dragged stick at its centre, where it gives no direction.
  struct Case {
    bool canMove;
    float x, y;
  } cases[] = {{false, 100.f, 40.f}, {true, 0.f, 0.f}};
  for (const Case& c : cases) {
    player->SetIsCanMove(c.canMove);
    Stick(c.x, c.y);
    Run(0.5f);
    // Compared exactly, since neither position nor facing may drift at all while standing.
    EXPECT_EQ(Position(), Vec3(0.f));
    EXPECT_EQ(player->transform().forward(), platform::kForward);
    EXPECT_FALSE(player->isMove);
  }
}

TEST_F(PlayerTest, ReleaseStopsTheWalkAndTheWalkAnimation) {
  Stick(50.f, 50.f);
  Run(0.25f);
  EXPECT_TRUE(player->anim->GetBool("Move"));
  Release();
  engine.Frame(kFrame);
  EXPECT_FALSE(player->isMove);
  EXPECT_FALSE(player->anim->GetBool("Move"));
  const Vec3 stopped = Position();
  Run(0.25f);
  // Exact equality rules out coasting after the release.
  EXPECT_EQ(Position(), stopped);
}

TEST_F(PlayerTest, ServeStateShowsThePlateAndDrivesTheCarryAnimation) {
  player->SetServeStates(true);
  engine.Frame(kFrame);
  EXPECT_TRUE(player->Content()->activeSelf());
  EXPECT_TRUE(player->anim->GetBool("Serve"));
  player->SetServeStates(false);
  engine.Frame(kFrame);
  EXPECT_FALSE(player->Content()->activeSelf());
  EXPECT_FALSE(player->anim->GetBool("Serve"));
}

TEST_F(PlayerTest, EachProductRestsOnTheKindHeightsBelowIt) {
  SceneObject& third = player->Content()->CreateChild("Third");
  Carried(CommodityType::PHONE, 0.015f);
  Carried(CommodityType::LAPTOP, 0.115f);
  // The height is the 0.015 offset of the lowest product plus the heights of the kinds below, 0.1
  // + 0.2, which makes 0.315. The new product's own height doesn't count, and the call itself adds
  // it to the list as the third entry.
  EXPECT_FLOAT_EQ(player->GetCommodityHeight(third), 0.015f + 0.1f + 0.2f);
  ASSERT_EQ(player->commodityList.size(), 3u);
  EXPECT_EQ(player->commodityList.back().get(), &third);
  SceneObject& fourth = player->Content()->CreateChild("Fourth");  // third has no kind: it stacks like a phone
  EXPECT_FLOAT_EQ(player->GetCommodityHeight(fourth), 0.015f + 0.1f + 0.2f + 0.1f);
}

TEST_F(PlayerTest, RearrangeMovesTheUpperProductsDownOverTheGapIn015Seconds) {
  Carried(CommodityType::PHONE, 0.015f);
  SceneObject& middle = Carried(CommodityType::LAPTOP, 0.115f);
  SceneObject& top = Carried(CommodityType::MONITOR, 0.315f);
  // Makes by hand the gap that a delivery leaves: the laptop drops out of the list and is hidden,
  // so the monitor now rests directly on the phone.
  player->commodityList.erase(player->commodityList.begin() + 1);
  middle.SetActive(false);
  player->RearrangeProducts();
  const float target = 0.015f + 0.1f;
  // Three frames are 0.05 s, a third of the 0.15 s slide: from 0.315 toward 0.115 the monitor has
  // come down to about 0.248. Six more frames complete the nine.
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(top.transform().localPosition().y, 0.315f + (target - 0.315f) / 3.f, 1e-4f);  // linear: a third
  for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(top.transform().localPosition().y, target, 1e-5f);
  EXPECT_NEAR(player->commodityList.front()->transform().localPosition().y, 0.015f, 1e-5f);
}

TEST_F(PlayerTest, OverheadCanvasTakesTheMainCameraRotation) {
  auto camera = std::make_unique<SceneObject>("MainCamera");
  camera->transform().SetEulerAngles({52.f, 20.f, 0.f});
  SceneObject& cameraObject = scene.AddRoot(std::move(camera));
  auto managers = std::make_unique<SceneObject>("CameraManager");
  managers->AddComponent<CameraManager>().mainCamera.Reset(&cameraObject);
  scene.AddRoot(std::move(managers));
  // Turning the shop keeper shows that the canvas doesn't simply inherit its parent's rotation.
  player->transform().SetEulerAngles({0.f, 90.f, 0.f});
  engine.Frame(kFrame);
  const platform::Quat seen = player->canvas->transform().rotation();
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(seen, cameraObject.transform().rotation())), 1.f, 1e-5f);
}

// --- Money ----------------------------------------------------------------------------------------------------------

namespace {

/// Money piles from the pool around the shop keeper.
class PlayerMoneyTest : public PlayerTest {
 protected:
  // This template stays outside the scene and belongs to the fixture; the piles in play are
  // spawned from it by Drop. Its animator is there so that a test can see it switched off on
  // collection.
  PlayerMoneyTest() {
    money = std::make_unique<SceneObject>("Money");
    money->AddComponent<Price>();
    money->AddComponent<platform::SphereCollider>().isTrigger = true;
    money->AddComponent<platform::Animator>().SetController(fixture::PlayerController());
  }

  SceneObject& Drop(int price, Vec3 at, const char* tag = "GroundMoney") {
    SceneObject& pile = *ObjectPool::Instance().Spawn(money.get(), "Money", nullptr);
    // Position, tag and price are set on every drop because a pile reused from the pool may still
    // carry those of its last use.
    pile.transform().SetPosition(at);
    pile.SetTag(tag);
    pile.GetComponent<Price>()->price = price;
    return pile;
  }
  std::string Message() const { return player->getMoneyText->text; }

  std::unique_ptr<SceneObject> money;
};

}  // namespace

TEST_F(PlayerMoneyTest, CollectsOnlyGroundMoneyWithinReach) {
  // With a reach of 2, the pile at about 1.41 m is taken and the one at 6 m is not. The third lies
  // only 1 m away but is already tagged as flying, so the tag alone keeps it out.
  SceneObject& nearPile = Drop(5, {1.f, 0.f, 1.f});
  SceneObject& farPile = Drop(7, {6.f, 0.f, 0.f});
  SceneObject& flying = Drop(9, {0.f, 0.f, -1.f}, "AirMoney");
  engine.Frame(kFrame);
  // The new tag takes the pile out of later scans, so it isn't collected a second time during its
  // flight.
  EXPECT_EQ(nearPile.tag(), "AirMoney");
  EXPECT_FALSE(nearPile.GetComponent<platform::Animator>()->enabled());
  EXPECT_EQ(farPile.tag(), "GroundMoney");
  EXPECT_TRUE(flying.activeSelf());
  Run(0.1f);
  EXPECT_TRUE(nearPile.activeSelf());  // still flying in
  Run(0.1f);
  EXPECT_FALSE(nearPile.activeSelf());  // back in the pool
  EXPECT_NEAR(nearPile.transform().position().y, 1.f, 1e-4f);  // it ended in "MoneyContent"
  EXPECT_EQ(Message(), "+$5");
  EXPECT_TRUE(farPile.activeSelf());
  EXPECT_TRUE(flying.activeSelf());
}

TEST_F(PlayerMoneyTest, MessageSumsQuickCollectionsAndStartsOverAfterAPause) {
  Drop(5, {0.5f, 0.f, 0.f});
  // Each 0.3 s run outlasts a pile's flight yet is short enough for the next amount to join the
  // sum: 5, then 10, then 20.
  Run(0.3f);
  EXPECT_EQ(Message(), "+$5");
  Drop(5, {0.5f, 0.f, 0.f});
  Run(0.3f);
  EXPECT_EQ(Message(), "+$10");
  Drop(10, {0.f, 0.f, 0.5f});
  Run(0.3f);
  EXPECT_EQ(Message(), "+$20");
  EXPECT_GT(player->getMoneyText->color.a, 0.99f);
  Run(1.f);
  // The pause resets the running sum, which is why the next pile shows 7 and not 27.
  EXPECT_EQ(player->getMoneyNum, 0);
  EXPECT_LT(player->getMoneyText->color.a, 1e-3f);  // faded out
  Drop(7, {0.5f, 0.f, 0.f});
  Run(0.3f);
  EXPECT_EQ(Message(), "+$7");
}

TEST_F(PlayerMoneyTest, MessagePopsToOneAndAQuarterAndBack) {
  player->ShowGetMoneyMessage(3);
  // Samples the pop at frame 12, near its peak, and again at frame 27, when the scale has settled
  // back to 1.
  Run(0.2f);
  EXPECT_NEAR(player->getMoneyText->transform().localScale().x, 1.25f, 0.01f);
  Run(0.25f);
  EXPECT_NEAR(player->getMoneyText->transform().localScale().x, 1.f, 1e-4f);
}
