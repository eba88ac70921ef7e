// The window during an unlock presentation: the world is drawn through the showcase camera while it is active,
// so the player sees the new product counter pop in even when the shop keeper stands far from it.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"
#include "support/SignInDialog.h"
#include "warehouse/WarehouseManager.h"

using platform::SceneObject;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 540, kHeight = 960;

bool LooksMagenta(platform::Color c) { return c.x > 0.45f && c.z > 0.45f && c.y < 0.25f; }

/// Magenta pixels of a snapshot of the engine's frame.
int MagentaPixels(platform::Engine& engine) {
  std::string why;
  const auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
  EXPECT_TRUE(image) << why;
  int n = 0;
  if (image)
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) n += LooksMagenta(image->ColorAt(x, y));
  return n;
}

TEST(ShowcaseView, TheWindowShowsTheNewCounterThroughTheShowcaseCameraWhileItIsActive) {
  if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  engine.screen = {kWidth, kHeight};
  platform::Scene& scene = engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  ASSERT_TRUE(signin::CloseSignInDialog(engine));
  SceneObject& shop = *scene.Find("/World/Shops/Shop1");
  SceneObject& counter = *shop.Find("Commoditys/TelevisionCounter");
  for (auto* renderer : counter.GetComponentsInChildren<platform::MeshRenderer>(true))
    renderer->color = {1.f, 0.f, 1.f, 1.f};
  // The shop keeper out in the street, far from the counter: the main camera does not see it.
  scene.Find("/Player")->transform().SetPosition({-20.f, 0.f, -6.f});
  for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);

  WarehouseManager& warehouse = *WarehouseManager::Instance();
  GameManager::Instance()->AddGoldCoinNum(100000);
  ASSERT_TRUE(warehouse.ClickWarehouseItemListener(
      {CommodityType::SDGTV}, warehouse.InquireCommodityDataForCommodityType(CommodityType::SDGTV), &shop));
  for (int i = 0; i < 2 * 60; ++i) engine.Frame(kFrame);  // 2 s in: the camera is on the counter, popped in
  const int during = MagentaPixels(engine);
  for (int i = 0; i < 2 * 60; ++i) engine.Frame(kFrame);  // 4 s in: back to the main camera
  const int after = MagentaPixels(engine);
  platform::Log::SetQuiet(false);

  EXPECT_GT(during, kWidth * kHeight / 100) << "the counter fills a good part of the showcase view";
  EXPECT_LT(after, during / 20) << "the main camera looks at the street again";
}

}  // namespace
