// What the window shows of the game's own store: previews on the pads, the shop keeper never hidden, and showcase
// shots that frame what they present. Each looks at the pixels of a frame, or at where things fall on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/Config.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshEffects.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Snapshot.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "sdl/VirtualDisplay.h"
#include "staff/WaiterManager.h"
#include "store/BuildingController.h"
#include "support/SignInDialog.h"

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::sdl::Image;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 540, kHeight = 960;

bool IsMagenta(Color c) { return c.x > 0.6f && c.z > 0.6f && c.y < 0.3f; }
// Flat interface colour, as a bubble painted (1, 0, 1) shows: no lit mesh comes this close.
bool IsFlatMagenta(Color c) { return c.x > 0.97f && c.z > 0.97f && c.y < 0.03f; }
// A mesh painted (0, 1, 0) under the shop's light.
bool IsPureGreen(Color c) { return c.y > 0.7f && c.x < 0.15f && c.z < 0.15f; }
// The same, seen through something faded over it.
bool IsGreenish(Color c) { return c.y > c.x + 0.3f && c.y > c.z + 0.3f; }

void Paint(SceneObject& object, Color colour) {
  for (auto* renderer : object.GetComponentsInChildren<platform::MeshRenderer>(true)) renderer->color = colour;
}

int Count(const Image& image, const std::function<bool(Color)>& test) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += test(image.ColorAt(x, y));
  return n;
}

// The game scene at the start of a fresh game, the sign-in dialog closed.
class GameLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    engine.screen = {kWidth, kHeight};
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    ASSERT_TRUE(signin::CloseSignInDialog(engine));
    shop = scene->Find("/World/Shops/Shop1");
    keeper = scene->Find("/Player");
    ASSERT_TRUE(shop && keeper);
  }
  void TearDown() override { platform::Log::SetQuiet(false); }

  void Play(float seconds) {
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }

  // Puts the shop keeper at `at` and lets the camera settle on him.
  void StandAt(Vec3 at) {
    keeper->transform().SetPosition(at);
    Play(2.f);
  }

  Image Shoot(const char* name) {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
    EXPECT_TRUE(image) << why;
    if (!image) return Image();
    std::string error;
    platform::sdl::SavePng(::testing::TempDir() + name + ".png", *image, error);
    return *image;
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* shop = nullptr;
  SceneObject* keeper = nullptr;
};

// The first offered sales counter of the shop.
BuildingController* OfferedCounter(SceneObject& shop) {
  for (const auto& child : shop.Find("Counters")->children())
    if (auto* building = child->GetComponent<BuildingController>();
        building && building->States() == BuildingStates::NeedGold)
      return building;
  return nullptr;
}

TEST_F(GameLooks, AnOfferedBuildingShowsASeeThroughPreviewOfItsModel) {
  BuildingController* counter = OfferedCounter(*shop);
  ASSERT_NE(counter, nullptr);
  Paint(*counter->mode, {1.f, 0.f, 1.f, 1.f});
  StandAt(counter->transform().position() + Vec3(0.f, 0.f, -3.f));
  const int previewed = Count(Shoot("looks_preview"), IsMagenta);
  const Color seeThrough = [&] {
    Image image = Shoot("looks_preview");
    const auto view = platform::sdl::ViewOfCamera(*platform::Camera::main(), float(kWidth) / kHeight);
    const Vec3 s = view.WorldToScreen(counter->transform().position() + Vec3(0.f, 0.5f, -0.3f), {kWidth, kHeight});
    return image.ColorAt(int(s.x), kHeight - 1 - int(s.y));
  }();
  counter->canvas->SetActive(false);
  const int hidden = Count(Shoot("looks_preview_off"), IsMagenta);
  counter->mode->SetActive(true);
  const int bought = Count(Shoot("looks_preview_bought"), IsMagenta);

  EXPECT_EQ(hidden, 0) << "without its price tag an offered building shows nothing";
  EXPECT_GT(previewed, bought / 4) << "the preview covers much of where the counter will stand";
  EXPECT_LT(seeThrough.y, 0.9f) << "the preview tints what is under it";
  EXPECT_FALSE(seeThrough.x > 0.9f && seeThrough.z > 0.9f && seeThrough.y < 0.1f)
      << "and does not hide it: it is see-through, not the solid model";
}

TEST_F(GameLooks, PaymentsMakeThePreviewMoreSolid) {
  BuildingController* counter = OfferedCounter(*shop);
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->preview);
  const float before = counter->preview->CurrentOpacity();
  GameManager::Require().AddGoldCoinNum(counter->RequireCost() / 2);
  keeper->transform().SetPosition(counter->transform().position() + Vec3(0.f, 0.f, -0.3f));
  Play(3.f);
  ASSERT_EQ(counter->States(), BuildingStates::NeedGold) << "half the price leaves it offered";
  EXPECT_NEAR(counter->PaidShare(), 0.5f, 0.05f);
  EXPECT_GT(counter->preview->CurrentOpacity(), before + 0.1f);
}

TEST_F(GameLooks, ABoughtBuildingBurstsWithConfetti) {
  BuildingController* counter = OfferedCounter(*shop);
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->burst);
  GameManager::Require().AddGoldCoinNum(counter->RequireCost());
  keeper->transform().SetPosition(counter->transform().position() + Vec3(0.f, 0.f, -0.3f));
  for (int i = 0; i < 5 * 60 && counter->States() != BuildingStates::Show; ++i) engine.Frame(kFrame);
  ASSERT_EQ(counter->States(), BuildingStates::Show);
  EXPECT_TRUE(counter->burst->IsPlaying(engine.time.time));
  // The pieces this frame adds: the same frame collected with the burst and without it.
  const auto pieces = [&] {
    platform::sdl::DrawList with, without;
    platform::sdl::CollectScene(*scene, {}, {}, with, {}, engine.time.time);
    counter->burst->SetEnabled(false);
    platform::sdl::CollectScene(*scene, {}, {}, without, {}, engine.time.time);
    counter->burst->SetEnabled(true);
    return int(with.opaque.size()) - int(without.opaque.size());
  };
  EXPECT_EQ(pieces(), platform::ConfettiBurst::Pieces);
  Play(2.f);
  EXPECT_FALSE(counter->burst->IsPlaying(engine.time.time)) << "the burst is short";
  EXPECT_EQ(pieces(), 0);
}

// The shop keeper just inside the door stands behind the lintel and the front wall as the camera sees him.
TEST_F(GameLooks, TheShopKeeperShowsThroughTheLintelByTheDoor) {
  Paint(*keeper, {0.f, 1.f, 0.f, 1.f});
  StandAt({0.f, 0.f, 5.f});
  const int open = Count(Shoot("looks_keeper_open"), IsGreenish);
  StandAt({0.f, 0.f, 0.6f});
  const int byTheDoor = Count(Shoot("looks_keeper_door"), IsGreenish);
  ASSERT_GT(open, 300) << "he is seen on the open floor";
  EXPECT_GT(byTheDoor, open * 3 / 4) << "what stands between the camera and him fades";
}

TEST_F(GameLooks, AFloorLabelLiesUnderTheShopKeeper) {
  SceneObject* label = shop->Find("ServiceDesk/Label");
  ASSERT_NE(label, nullptr);
  // He stands on the pad without opening the hiring dialog over him.
  shop->Find("ServiceDesk")->GetComponent<platform::Collider>()->SetEnabled(false);
  Paint(*keeper, {0.f, 1.f, 0.f, 1.f});
  StandAt(label->transform().position() + Vec3(0.f, 0.f, -0.1f));
  const int withLabel = Count(Shoot("looks_label"), IsPureGreen);
  label->SetActive(false);
  const int withoutLabel = Count(Shoot("looks_label_off"), IsPureGreen);
  ASSERT_GT(withoutLabel, 300);
  EXPECT_GE(withLabel, withoutLabel * 97 / 100) << "the label is drawn under him, not over his body";
}

// Hires the first waiter: the showcase camera comes on 0.3 s later and the waiter pops in at 1.3 s.
void HireFirstWaiter() {
  WaiterManager& waiters = WaiterManager::Require();
  GameManager::Require().AddGoldCoinNum(100000);
  EXPECT_TRUE(waiters.HireWaiter(waiters.mWaiterData.data[0], 0));
}

int BubblePixels(const Image& image) { return Count(image, IsFlatMagenta); }

void PaintBubbles(platform::Scene& scene) {
  for (SceneObject* customer : scene.FindWithTag("Customer"))
    if (SceneObject* canvas = customer->Find("Canvas"))
      for (auto* image : canvas->GetComponentsInChildren<platform::Image>(true)) image->color = {1.f, 0.f, 1.f, 1.f};
}

TEST_F(GameLooks, AShowcaseShowsNoBubblesAndFadesWhoeverStandsInFront) {
  PaintBubbles(*scene);
  const int bubblesBefore = BubblePixels(Shoot("looks_bubbles_main"));
  HireFirstWaiter();
  Play(1.4f);  // the waiter has just popped in
  // A customer, bubble shown, steps between the showcase camera and the waiter.
  const auto customers = scene->FindWithTag("Customer");
  ASSERT_FALSE(customers.empty());
  SceneObject& inFront = *customers.front();
  Paint(inFront, {0.f, 1.f, 0.f, 1.f});
  if (auto* canvas = inFront.Find("Canvas")) canvas->SetActive(true);
  PaintBubbles(*scene);
  const Vec3 subject = CameraManager::Require().commodityCounterCamera->transform().position() -
                       Config::CommodityCounterCameraOffset;
  inFront.transform().SetPosition(subject + Vec3(0.f, 0.f, -2.f));
  const Image showcase = Shoot("looks_showcase");

  ASSERT_GT(bubblesBefore, 100) << "the customers' bubbles show in the main view";
  EXPECT_EQ(BubblePixels(showcase), 0) << "the showcase hides every bubble";
  const int faint = Count(showcase, [](Color c) { return c.y > c.x + 0.1f && c.y > c.z + 0.1f; });
  EXPECT_GT(faint, 300) << "the customer in front is still there";
  // Only where several of his parts overlap does his colour build up.
  EXPECT_LT(Count(showcase, IsPureGreen), faint / 10) << "but see-through";
}

}  // namespace
