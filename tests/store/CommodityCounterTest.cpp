/*
 * Exercises a product counter that fills a ring while the shop keeper stands in its trigger and
 * then hands over a product, again and again. The fixture builds a bare scene with five product
 * templates, one player and a counter made on demand; tests move the player in or out and count
 * frames until the carried list grows. Products come from the shared object pool and fly to their
 * place, so being listed and having landed are checked at different times. A second entry point,
 * used for a waiter's tray, is tested by calling it directly with callbacks.
 */
#include "store/CommodityCounter.h"

#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "player/PlayerFixture.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
const Vec3 kAway{10.f, 0.f, 0.f};

/// A product counter at the origin (a 2 m trigger box, "Mode" a metre up, the hidden ring "Canvas/Progress"),
/// the shop keeper 10 m away and a game manager whose five templates are "PhoneT" .. "SdgtvT".
class CommodityCounterTest : public ::testing::Test {
 protected:
  CommodityCounterTest() {
    const char* names[] = {"PhoneT", "IpadT", "LaptopT", "MonitorT", "SdgtvT"};
    std::vector<SceneObject*> raw;
    for (int k = 0; k < 5; ++k) {
      // The kind is the index plus one, because kind 0 is NONE. The raw pointers stay valid while
      // the vector grows, since it moves the unique_ptrs and not the objects.
      templates.push_back(fixture::MakeProductTemplate(names[k], CommodityType(k + 1)));
      raw.push_back(templates.back().get());
    }
    fixture::AddGameManager(scene, raw);
    player = scene.AddRoot(fixture::MakePlayer(kAway)).GetComponent<Player>();
  }

  // The children and the kind must be set before AddRoot(), which is where the counter looks for
  // its parts and throws if the ring is missing. The returned reference outlives the move, as the
  // scene then owns the same object.
  CommodityCounter& AddCounter(CommodityType kind) {
    auto object = std::make_unique<SceneObject>("Counter");
    auto& trigger = object->AddComponent<platform::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = Vec3(2.f);
    // Centred a metre up, the box spans heights 0 to 2 and one metre to each side, so a player at
    // the origin is inside and one at kAway is well outside.
    trigger.center = {0.f, 1.f, 0.f};
    object->CreateChild("Mode").transform().SetLocalPosition({0.f, 1.f, 0.f});
    SceneObject& canvas = object->CreateChild("Canvas");
    canvas.SetActive(false);
    canvas.CreateChild("Progress").AddComponent<platform::Image>().SetFillAmount(0.f);
    auto& counter = object->AddComponent<CommodityCounter>();
    counter.commodityType = kind;
    scene.AddRoot(std::move(object));
    return counter;
  }

  // Runs one frame so that the trigger notices the move before the test goes on.
  void MovePlayer(Vec3 to) {
    player->transform().SetPosition(to);
    engine.Frame(kFrame);
  }
  void Run(float seconds) {
    // The added half rounds to the nearest frame; without it, a product such as 0.7f * 60 that
    // falls just under 42 would lose a frame.
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }
  size_t Carried() const { return player->commodityList.size(); }

  // The engine comes first because the scene reference below is initialised from it.
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  std::vector<std::unique_ptr<SceneObject>> templates;
  Player* player = nullptr;
};

}  // namespace

TEST_F(CommodityCounterTest, StandingTwoAndAHalfSecondsHandsOverThreeProducts) {
  AddCounter(CommodityType::PHONE);
  MovePlayer(Vec3(0.f));
  std::vector<int> handedOverAt;  // frames after entering
  for (int frame = 1; frame <= 150; ++frame) {
    const size_t before = Carried();
    engine.Frame(kFrame);
    if (Carried() != before) handedOverAt.push_back(frame);
  }
  ASSERT_EQ(handedOverAt.size(), 3u);
  // One fill takes 48 frames, or 0.8 s, so the products are due near frames 48, 96 and 144, and
  // 150 frames leave no time for a fourth.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(handedOverAt[size_t(i)], 48 * (i + 1), 1) << i;
  EXPECT_TRUE(player->isServe);
  EXPECT_TRUE(player->Content()->activeSelf());
  EXPECT_EQ(ObjectPool::Instance().ActiveCount("PhoneT"), 3u);

  Run(0.4f);  // the last one lands
  for (size_t i = 0; i < 3; ++i) {
    SceneObject& product = *player->commodityList[i];
    EXPECT_EQ(product.parent(), player->Content());
    EXPECT_EQ(product.GetComponent<Commodity>()->type, CommodityType::PHONE);
    const Vec3 rest = product.transform().localPosition();
    // The stack grows by 0.1 for each product from a base of 0.015, giving heights 0.015, 0.115
    // and 0.215.
    EXPECT_NEAR(rest.y, 0.015f + 0.1f * float(i), 1e-4f) << i;
    EXPECT_NEAR(glm::length(Vec3(rest.x, 0.f, rest.z)), 0.f, 1e-4f) << i;
  }
}

TEST_F(CommodityCounterTest, LeavingBeforeTheRingIsFullMakesNothingAndReturnStartsAFreshFill) {
  CommodityCounter& counter = AddCounter(CommodityType::PHONE);
  MovePlayer(Vec3(0.f));
  EXPECT_TRUE(counter.canvas->activeSelf());
  Run(0.7f);
  EXPECT_GT(counter.progress->fillAmount(), 0.8f);
  MovePlayer(kAway);
  EXPECT_FALSE(counter.canvas->activeSelf());
  EXPECT_EQ(counter.progress->fillAmount(), 0.f);
  Run(1.f);
  EXPECT_EQ(Carried(), 0u);
  EXPECT_EQ(counter.progress->fillAmount(), 0.f);  // paused while nobody stands here

  MovePlayer(Vec3(0.f));
  // These 42 frames are short of the 48 a fresh fill needs. Had the earlier fill of about 0.87
  // been kept, a product would have appeared after some 6 frames; the next 9 frames bring the
  // total to 51 and complete the ring.
  Run(0.7f);
  EXPECT_EQ(Carried(), 0u);
  Run(0.15f);
  EXPECT_EQ(Carried(), 1u);
}

TEST_F(CommodityCounterTest, OnlyThePlayerStartsTheRing) {
  CommodityCounter& counter = AddCounter(CommodityType::PHONE);
  auto customer = std::make_unique<SceneObject>("Customer");
  customer->SetTag("Customer");
  // A body that does set off triggers, placed at the origin inside the box. One second is longer
  // than a full fill, so a missing tag check would show.
  customer->AddComponent<platform::SphereCollider>().isBody = true;
  scene.AddRoot(std::move(customer));
  Run(1.f);
  EXPECT_FALSE(counter.canvas->activeSelf());
  EXPECT_EQ(Carried(), 0u);
}

TEST_F(CommodityCounterTest, KindPicksTheTemplateByThePerKindRule) {
  // NONE and the out-of-range value 7 both fall back to the phone template instead of indexing
  // outside the list.
  const std::pair<CommodityType, const char*> cases[] = {
      {CommodityType::NONE, "PhoneT"}, {CommodityType::PHONE, "PhoneT"}, {CommodityType::LAPTOP, "LaptopT"},
      {CommodityType::SDGTV, "SdgtvT"}, {CommodityType(7), "PhoneT"}};
  CommodityCounter& counter = AddCounter(CommodityType::NONE);
  for (auto [kind, name] : cases) {
    counter.commodityType = kind;
    EXPECT_EQ(counter.GetCommodityModeTemplate()->name(), name) << int(kind);
  }
}

TEST_F(CommodityCounterTest, NoneKindMakesThePhoneModelMarkedNone) {
  CommodityCounter& counter = AddCounter(CommodityType::NONE);
  engine.Frame(kFrame);
  counter.CreateCommodity();
  ASSERT_EQ(Carried(), 1u);
  EXPECT_EQ(ObjectPool::Instance().ActiveCount("PhoneT"), 1u);
  // The product carries the counter's kind and not that of its template, which was made as a
  // phone.
  EXPECT_EQ(player->commodityList[0]->GetComponent<Commodity>()->type, CommodityType::NONE);
}

TEST_F(CommodityCounterTest, WaiterProductLandsOnTheTrayBottomAfterAFifthOfASecond) {
  CommodityCounter& counter = AddCounter(CommodityType::IPAD);
  SceneObject& tray = scene.AddRoot(std::make_unique<SceneObject>("Tray"));
  tray.transform().SetPosition({3.f, 1.f, 2.f});
  std::vector<platform::Ref<SceneObject>> carried;
  // Each callback notes the list size when it runs: "start" comes inside the call before the
  // product is listed, "end" on a later frame once it has landed. Both lists are captured by
  // reference and must outlive the flight.
  std::vector<std::string> calls;
  counter.CreateCommodity([&] { calls.push_back("start:" + std::to_string(carried.size())); }, tray, carried,
                          [&] { calls.push_back("end:" + std::to_string(carried.size())); });
  EXPECT_EQ(calls, std::vector<std::string>{"start:0"});
  ASSERT_EQ(carried.size(), 1u);
  EXPECT_EQ(carried[0]->parent(), &tray);
  EXPECT_EQ(carried[0]->GetComponent<Commodity>()->type, CommodityType::IPAD);
  Run(0.15f);
  EXPECT_EQ(calls.size(), 1u);
  Run(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start:0", "end:1"}));
  const Vec3 rest = carried[0]->transform().localPosition();
  EXPECT_NEAR(glm::length(rest - Vec3(0.f, 0.015f, 0.f)), 0.f, 1e-4f);
  EXPECT_EQ(Carried(), 0u);  // the shop keeper gets nothing
  EXPECT_FALSE(counter.canvas->activeSelf());
}

TEST_F(CommodityCounterTest, MissingRingIsAContentError) {
  auto object = std::make_unique<SceneObject>("Counter");
  object->CreateChild("Mode");
  object->AddComponent<CommodityCounter>();
  EXPECT_THROW(scene.AddRoot(std::move(object)), platform::ContentError);
}
