// The store content: the shop template holds what customers, waiters and the warehouse look up, and its buildings
// form a growth path on which every offered building can be reached and paid.
#include <gtest/gtest.h>

#include <set>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "store/AreaController.h"
#include "store/CarCreater.h"
#include "store/CommodityCounter.h"
#include "store/CounterController.h"
#include "store/DataManager.h"
#include "store/Door.h"
#include "store/IncomeBuildingController.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

// Checks the shipped "Shop1" and "Street" content by loading it into a bare engine. SetUp builds a
// new world for each fixture test: the shop under a "Shops" root, then a DataManager pointing at
// that root, then one frame so that the buildings have their states before a test reads them. Most
// tests walk the list from Buildings(), and the growth test also asks Reachable() about each offer
// before taking it. The street test makes its own engine because it needs no shop.
class ShopContent : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    scene = &engine.scenes.CreateScene("Test");
    auto instance = engine.content.Instantiate("Shop1");
    instance->Find("Waiters")->SetActive(false);  // the staff needs managers this fixture does not have
    // DataManager is given the parent of the shops, not a shop, hence this extra level above
    // "Shop1".
    SceneObject& shops = scene->AddRoot(std::make_unique<SceneObject>("Shops"));
    shop = &shops.AddChild(std::move(instance));
    // Enters the scene after the shop and with its reference already set, so the shop is there to
    // be loaded when this component starts.
    auto data = std::make_unique<SceneObject>("DataManager");
    data->AddComponent<DataManager>().shops.Reset(&shops);
    scene->AddRoot(std::move(data));
    engine.Frame(1.f / 60.f);
  }

  // The order is fixed: areas, counters, decorations, each in child order. A child without a
  // BuildingController adds a null entry instead of being skipped, so that the parts test can
  // report it.
  std::vector<BuildingController*> Buildings() const {
    std::vector<BuildingController*> out;
    for (const char* group : {"Areas", "Counters", "Decorates"})
      for (const auto& child : shop->Find(group)->children()) out.push_back(child->GetComponent<BuildingController>());
    return out;
  }

  /// The shop keeper can stand on the building's pay trigger: its centre lies over bought floor and outside every
  /// enabled solid collider.
  bool Reachable(const BuildingController& b) {
    // The queries below must see the colliders where the transforms are now, after models have
    // popped in.
    auto& physics = engine.System<platform::Physics>();
    physics.SyncTransforms();
    const platform::Shape pad = b.trigger->WorldShape();
    // Only x and z of the centre are used; the queries set their own heights.
    const Vec3 centre = (pad.min + pad.max) * 0.5f;
    platform::RaycastHit hit;
    // The ray starts at y = 4 and runs 5 down, to y = -1, so a floor at 0 is within reach. The
    // mask keeps anything outside "ShopGround" from passing as floor.
    if (!physics.Raycast({centre.x, 4.f, centre.z}, {0.f, -1.f, 0.f}, hit, 5.f, engine.layers.Mask({"ShopGround"})))
      return false;
    // The sphere spans heights 0.5 to 1.3, so a collider that stays below 0.5 does not block the
    // spot.
    for (platform::Collider* c : physics.OverlapSphere({centre.x, 0.9f, centre.z}, 0.4f, engine.layers.Mask({"Default", "Ob"}), false))
      if (c->enabled()) return false;
    return true;
  }

  platform::Engine engine;
  // Both pointers look into objects the engine owns and are valid as long as it lives.
  platform::Scene* scene = nullptr;
  SceneObject* shop = nullptr;
};

}  // namespace

TEST_F(ShopContent, HoldsWhatCustomersWaitersAndTheWarehouseLookUp) {
  SceneObject* entrance = shop->Find("Entrance");
  ASSERT_NE(entrance, nullptr);
  EXPECT_EQ(entrance->tag(), "Entrance");
  ASSERT_NE(entrance->Find("Door/Left"), nullptr);
  EXPECT_NE(entrance->Find("Door")->GetComponent<Door>(), nullptr);
  EXPECT_FLOAT_EQ(entrance->Find("Door/Right")->transform().localPosition().x, 2.05f);

  // Switched off in SetUp, but Find still returns it and its children can still be counted.
  const SceneObject* waiters = shop->Find("Waiters");
  ASSERT_NE(waiters, nullptr);
  EXPECT_EQ(waiters->childCount(), 3);

  // The set drops duplicates, so a size of 5 means five different kinds, however many counters
  // there are.
  std::set<CommodityType> kinds;
  for (const auto& c : shop->Find("Commoditys")->children()) kinds.insert(c->GetComponent<CommodityCounter>()->CommodityType());
  EXPECT_EQ(kinds.size(), 5u);
  EXPECT_FALSE(kinds.count(CommodityType::NONE));
}

TEST_F(ShopContent, EveryBuildingHasItsPartsAndEnoughOfEachKind) {
  int incomes = 0, decorations = 0;
  for (BuildingController* b : Buildings()) {
    // Must stop the test here: the trace line already dereferences the pointer.
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->gameObject().Path());
    EXPECT_TRUE(b->mode && b->canvas && b->progress && b->goldText);
    ASSERT_TRUE(b->trigger);
    EXPECT_TRUE(b->trigger->isTrigger);
    EXPECT_GE(b->RequireCost(), 0);
    // Decorations have no class of their own to test for; they are what remains once income
    // buildings, areas and counters are ruled out.
    if (dynamic_cast<IncomeBuildingController*>(b)) ++incomes;
    else if (!dynamic_cast<AreaController*>(b) && !dynamic_cast<CounterController*>(b)) ++decorations;
  }
  EXPECT_GE(shop->Find("Areas")->childCount(), 6);
  for (const auto& a : shop->Find("Areas")->children()) EXPECT_TRUE(a->GetComponent<AreaController>()->collider);
  EXPECT_GE(incomes, 2);
  EXPECT_GE(decorations, 4);

  const SceneObject* counters = shop->Find("Counters");
  EXPECT_GE(counters->childCount(), 4);
  for (const auto& c : counters->children()) {
    SCOPED_TRACE(c->name());
    const SceneObject* points = c->Find("Mode/Points");
    ASSERT_NE(points, nullptr);
    EXPECT_GE(points->childCount(), 2);
    EXPECT_LE(points->childCount(), 3);
    for (const auto& p : points->children()) EXPECT_TRUE(p->Find("LightCircle") && p->Find("Mode"));
  }
}

// SetUp opens no save file, so the states seen here are those the content starts with.
TEST_F(ShopContent, AFreshGameStartsWithTheFirstAreaAndCounterBoughtAndOffersTheirNeighbours) {
  const auto* first = shop->Find("Areas")->GetChild(0)->GetComponent<AreaController>();
  const auto* counter = shop->Find("Counters")->GetChild(0)->GetComponent<CounterController>();
  EXPECT_EQ(first->States(), BuildingStates::Show);
  EXPECT_EQ(counter->States(), BuildingStates::Show);
  EXPECT_GE(counter->Location().FreeCount(), 2);
  // These entries are objects and need a component lookup, while those of `decorar` are used as
  // controllers directly.
  for (const auto& next : first->nextAreas) EXPECT_EQ(next->GetComponent<AreaController>()->States(), BuildingStates::NeedGold);
  for (const auto& d : first->decorar) EXPECT_EQ(d->States(), BuildingStates::NeedGold);
}

TEST_F(ShopContent, TheGrowthPathReachesEveryBuildingAndEveryOfferCanBeStoodOn) {
  // Each round buys the first offer in list order, which may bring new offers. The limit of 100
  // ends the loop if offers never run out.
  for (int round = 0; round < 100; ++round) {
    BuildingController* offered = nullptr;
    for (BuildingController* b : Buildings())
      if (b->States() == BuildingStates::NeedGold) {
        offered = b;
        break;
      }
    if (!offered) break;
    EXPECT_TRUE(Reachable(*offered)) << offered->gameObject().Path();
    // Called directly, so the walk to the pad and the payment are left out.
    offered->Show();
    // 20 frames are a third of a second; the next round's Reachable() should meet the model at
    // full size.
    for (int i = 0; i < 20; ++i) engine.Frame(1.f / 60.f);  // the model pops in from scale 0
  }
  // A building no purchase leads to was never picked above, so it still lacks the Show state here.
  for (BuildingController* b : Buildings())
    EXPECT_EQ(b->States(), BuildingStates::Show) << b->gameObject().Path() << " is never offered";
}

TEST_F(ShopContent, PriceTagPadsLieOnTheFloorUnderTheirTags) {
  for (BuildingController* b : Buildings()) {
    SCOPED_TRACE(b->gameObject().Path());
    const SceneObject* pad = b->canvas->Find("Pad");
    ASSERT_NE(pad, nullptr);
    const Vec3 p = pad->transform().position();
    EXPECT_NEAR(p.y, 0.06f, 1e-3f);
    EXPECT_NEAR(p.x, b->canvas->transform().position().x, 1e-3f);
    EXPECT_NEAR(p.z, b->canvas->transform().position().z, 1e-3f);
    // World scale, so the canvas's own scale counts: under a canvas scaled 0.01 the pad needs a
    // local scale of 100.
    EXPECT_NEAR(pad->transform().lossyScale().x, 1.f, 1e-3f);
    const Vec3 up = pad->transform().up();
    // For a unit vector, y near 1 leaves x and z near 0, so the pad lies flat.
    EXPECT_NEAR(up.y, 1.f, 1e-3f);
  }
}

TEST(StreetContent, SendsCarsAlongTheStreet) {
  platform::RegisterPlatformTypes();
  RegisterGameTypes();
  platform::Engine engine;
  auto& street = engine.scenes.CreateScene("Test").AddRoot(engine.content.Instantiate("Street"));
  const auto* cars = street.Find("Cars")->GetComponent<CarCreater>();
  ASSERT_NE(cars, nullptr);
  EXPECT_GE(cars->carTemplates.size(), 2u);
  // A template list of the right length could still hold empty references.
  for (const auto& t : cars->carTemplates) EXPECT_TRUE(t);
}
