/*
 * Builds small scenes by hand, with a manager holding the catalogue and a shop holding counters
 * and a console, and checks which counters the console leaves active. The first test lets a frame
 * drive the console, while the second calls it directly so that the exception reaches the test.
 */
#include "warehouse/WarehouseConsole.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "store/CommodityCounter.h"
#include "platform/ui/Image.h"
#include "warehouse/WarehouseManager.h"

using platform::SceneObject;

namespace {

/// A product counter as the console sees it: its CommodityCounter and the parts that component needs.
std::unique_ptr<SceneObject> ProductCounter(CommodityType kind) {
  auto o = std::make_unique<SceneObject>("Counter" + std::to_string(int(kind)));
  o->CreateChild("Mode");
  o->CreateChild("Canvas").CreateChild("Progress").AddComponent<platform::Image>();
  o->AddComponent<CommodityCounter>().commodityType = kind;
  return o;
}

}  // namespace

// The catalogue leaves only the tablet locked. The shop has two tablet counters, so a lock has to
// hide both and not just the first one found.
TEST(WarehouseConsole, AtStartOnlyTheCountersOfUnlockedKindsAreShown) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  auto managers = std::make_unique<SceneObject>("WarehouseManager");
  WarehouseData catalogue{{{"Phone", CommodityType::PHONE, 15, true, 0},
                           {"Tablet", CommodityType::IPAD, 25, false, 400},
                           {"Laptop", CommodityType::LAPTOP, 40, true, 1200}}};
  managers->AddComponent<WarehouseManager>().warehouseData =
      platform::AssetRef<WarehouseData>(std::make_shared<const WarehouseData>(catalogue));
  scene.AddRoot(std::move(managers));

  auto shop = std::make_unique<SceneObject>("Shop");
  // This reference stays usable after the shop is moved into the scene, because the move hands
  // over ownership and leaves the object where it is.
  SceneObject& commoditys = shop->CreateChild("Commoditys");
  for (CommodityType kind : {CommodityType::PHONE, CommodityType::IPAD, CommodityType::LAPTOP, CommodityType::IPAD})
    commoditys.AddChild(ProductCounter(kind));
  commoditys.GetChild(2)->SetActive(false);  // shown by the console although the content hid it
  // The console's own list names only IPAD, yet the phone and laptop counters are expected to be
  // shown: the list does not limit which counters are switched.
  shop->CreateChild("WarehouseConsole").AddComponent<WarehouseConsole>().commodity = {CommodityType::IPAD};
  scene.AddRoot(std::move(shop));
  engine.Frame(1.f / 60.f);

  const bool shown[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(commoditys.GetChild(i)->activeSelf(), shown[i]) << i;
}

TEST(WarehouseConsole, ACounterOfAKindMissingFromTheCatalogueIsBrokenContent) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  auto manager = std::make_unique<SceneObject>("WarehouseManager");
  // No catalogue is assigned here, so a lookup of MONITOR finds no entry.
  manager->AddComponent<WarehouseManager>();
  scene.AddRoot(std::move(manager));
  auto shop = std::make_unique<SceneObject>("Shop");
  shop->CreateChild("Commoditys").AddChild(ProductCounter(CommodityType::MONITOR));
  auto& console = shop->CreateChild("WarehouseConsole").AddComponent<WarehouseConsole>();
  scene.AddRoot(std::move(shop));
  try {
    console.ShowUnlockedCounters();
    ADD_FAILURE() << "no exception";
  } catch (const platform::ContentError& e) {
    EXPECT_STREQ(e.what(), "查询异常,查询不到该商品数据");
  }
}
