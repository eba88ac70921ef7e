#pragma once
// A small world built in code for the customer tests: a 40 × 40 floor, the managers (game manager with the real
// money and product templates, observer hub, catalogue, cameras), and under "World" the customer manager (real
// customer templates) and one shop: an entrance trigger, one bought sales counter with its counter points, product
// counters of the kinds asked for, and optional waiters.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerCreateManager.h"
#include "customers/ShopController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavVolumes.h"
#include "platform/physics/Collider.h"
#include "player/Price.h"
#include "core/ObserverManager.h"
#include "staff/Waiter.h"
#include "store/CommodityCounter.h"
#include "store/CounterController.h"
#include "store/StoreFixture.h"
#include "warehouse/WarehouseManager.h"

namespace customertest {

using platform::SceneObject;
using platform::Vec3;

constexpr float kFrame = 1.f / 60.f;
constexpr Vec3 kManagerPos{0.f, 0.f, -14.f};
constexpr Vec3 kEntrancePos{0.f, 0.f, -6.f};
constexpr Vec3 kCounterPos{0.f, 0.f, 4.f};

/// A catalogue of the five kinds: unit prices 10, 20, 30, 40 and 50; phones and laptops unlocked.
inline WarehouseData Catalogue() {
  WarehouseData data;
  const char* titles[] = {"Phone", "Tablet", "Laptop", "Monitor", "Television"};
  for (int k = 1; k <= 5; ++k)
    data.commodityData.push_back({titles[k - 1], CommodityType(k), 10 * k, k == 1 || k == 3, 100 * k});
  return data;
}

struct Layout {
  int points = 3;  ///< counter points of the one sales counter (0: the counter is not bought)
  /// Product counters under "Commoditys", in child order: kind and whether active.
  std::vector<std::pair<CommodityType, bool>> products{{CommodityType::PHONE, true}};
  int waiters = 0;        ///< waiter objects under "Waiters"
  int activeWaiters = 0;  ///< of those, the first ones are active
  bool shopController = false;
  bool autoSpawn = false;  ///< let the customer manager spawn on its own timer
  WarehouseData catalogue = Catalogue();
};

class CustomerWorld {
 public:
  explicit CustomerWorld(Layout layout = {}) : layout_(std::move(layout)) {
    RegisterGameTypes();
    logId_ = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
    scene = &engine.scenes.CreateScene("Test");
    AddFloor();
    content = &scene->AddRoot(std::make_unique<SceneObject>("Content"));
    AddManagers();
    BuildWorld();
    engine.Frame(kFrame);
  }
  ~CustomerWorld() { platform::Log::RemoveListener(logId_); }
  CustomerWorld(const CustomerWorld&) = delete;
  CustomerWorld& operator=(const CustomerWorld&) = delete;

  // --- Customers ------------------------------------------------------------------------------------------------
  /// Every active customer under the customer manager, in child order.
  std::vector<Customer*> Customers() const {
    std::vector<Customer*> out;
    for (const auto& child : manager->children())
      if (child->activeSelf())
        if (auto* c = child->GetComponent<Customer>()) out.push_back(c);
    return out;
  }
  /// A walk-in customer made by the customer manager (CreateCustomer).
  Customer& WalkIn() {
    const auto before = Customers();
    const std::set<Customer*> old(before.begin(), before.end());
    creator->CreateCustomer();
    for (Customer* c : Customers())
      if (!old.contains(c)) return *c;
    throw std::logic_error("CreateCustomer made no customer");
  }
  /// A customer settled at point `index` as a fixed customer is.
  Customer& Seat(int index) {
    SceneObject& p = Point(index);
    Customer& customer = creator->SpawnCustomer();
    customer.PlaceAt(p.Find("LightCircle")->transform().position());
    counterController->Location()[p].Reset(&customer.gameObject());
    customer.ArrivalCounter(p, *shop, kEntrancePos);
    return customer;
  }

  // --- The shop ---------------------------------------------------------------------------------------------------
  SceneObject& Point(int index) const { return *counter->Find("Mode/Points")->GetChild(index); }
  /// The customer holding point `index`, or nullptr when it is free.
  SceneObject* Holder(int index) const { return counterController->Location().Find(Point(index))->customer.get(); }
  SceneObject& ProductCounter(int index) const { return *shop->Find("Commoditys")->GetChild(index); }
  Waiter& WaiterAt(int index) const { return *shop->Find("Waiters")->GetChild(index)->GetComponent<Waiter>(); }

  // --- Money ------------------------------------------------------------------------------------------------------
  /// The money piles out of the pool, in the order they were made.
  std::vector<SceneObject*> Piles() const {
    std::vector<SceneObject*> out;
    for (const auto& child : content->children())
      if (child->activeSelf() && child->GetComponent<Price>()) out.push_back(child.get());
    return out;
  }

  // --- Running ----------------------------------------------------------------------------------------------------
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void RunSeconds(float seconds) { Run(int(seconds * 60.f + 0.5f)); }
  /// Runs frames until `done` holds or `seconds` of game time pass; true if it held.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < int(seconds * 60.f); ++i) {
      engine.Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
  int Logged(std::string_view line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* content = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* manager = nullptr;
  CustomerCreateManager* creator = nullptr;
  SceneObject* shops = nullptr;
  SceneObject* shop = nullptr;
  SceneObject* entrance = nullptr;
  SceneObject* counter = nullptr;
  CounterController* counterController = nullptr;
  std::vector<std::string> log;

 private:
  void AddFloor() {
    auto floor = std::make_unique<SceneObject>("Floor");
    floor->transform().SetPosition({0.f, -0.05f, 0.f});
    floor->AddComponent<platform::NavFloor>().size = {40.f, 0.1f, 40.f};
    scene->AddRoot(std::move(floor));
  }

  void AddManagers() {
    auto cameraObject = std::make_unique<SceneObject>("MainCamera");
    cameraObject->transform().SetEulerAngles({52.f, 0.f, 0.f});
    camera = &scene->AddRoot(std::move(cameraObject));
    auto managers = std::make_unique<SceneObject>("Managers");
    auto& game = managers->AddComponent<GameManager>();
    for (const char* name : {"Phone", "Ipad", "Laptop", "Monitor", "Sdgtv"})
      game.commodityTemplates.emplace_back(&engine.content.Template(name));
    game.commodityHeight = {0.07f, 0.07f, 0.1f, 0.14f, 0.14f};
    game.commodityIcons = {"icon_phone", "icon_ipad", "icon_laptop", "icon_monitor", "icon_tv"};
    game.moneyTemplate.Reset(&engine.content.Template("Money"));
    game.content.Reset(content);
    managers->AddComponent<CameraManager>().mainCamera.Reset(camera);
    managers->AddComponent<ObserverManager>();
    managers->AddComponent<WarehouseManager>().warehouseData =
        platform::AssetRef<WarehouseData>(std::make_shared<const WarehouseData>(layout_.catalogue));
    scene->AddRoot(std::move(managers));
  }

  void BuildWorld() {
    auto world = std::make_unique<SceneObject>("World");
    manager = &world->CreateChild("CustomerCreateManager");
    manager->transform().SetPosition(kManagerPos);
    creator = &manager->AddComponent<CustomerCreateManager>();
    creator->customerTemplates.emplace_back(&engine.content.Template("Customer1"));
    if (!layout_.autoSpawn) creator->timer = -1e9f;
    shops = &world->CreateChild("Shops");
    creator->shopContent.Reset(shops);
    shop = &shops->CreateChild("Shop");
    AddEntrance();
    AddCounter();
    AddWaiters();
    AddProductCounters();
    if (layout_.shopController) shop->AddComponent<ShopController>();
    scene->AddRoot(std::move(world));
  }

  void AddEntrance() {
    entrance = &shop->CreateChild("Entrance");
    entrance->SetTag("Entrance");
    entrance->transform().SetPosition(kEntrancePos);
    auto& trigger = entrance->AddComponent<platform::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0.f, 1.f, 0.f};
    trigger.size = {6.f, 2.f, 1.5f};
  }

  /// Points 1.2 m apart along x, 1.2 m in front of the counter; each faces the counter.
  void AddCounter() {
    const bool bought = layout_.points > 0;
    auto building = storetest::MakeBuilding<CounterController>(
        "Counter1", bought ? BuildingStates::Show : BuildingStates::NeedGold, bought ? 0 : 50, kCounterPos);
    SceneObject& points = building->Find("Mode")->CreateChild("Points");
    for (int i = 0; i < std::max(layout_.points, 1); ++i) {
      SceneObject& p = points.CreateChild("Point" + std::to_string(i + 1));
      p.transform().SetLocalPosition({1.2f * (float(i) - float(layout_.points - 1) / 2.f), 0.f, -1.2f});
      p.CreateChild("LightCircle");
      p.CreateChild("Mode").transform().SetLocalPosition({0.f, 1.f, 1.2f});
    }
    counter = &shop->CreateChild("Counters").AddChild(std::move(building));
    counterController = counter->GetComponent<CounterController>();
  }

  void AddWaiters() {
    SceneObject& group = shop->CreateChild("Waiters");
    for (int i = 0; i < layout_.waiters; ++i) {
      auto object = engine.content.Instantiate("Waiter");
      object->SetName("Waiter" + std::to_string(i + 1));
      object->transform().SetPosition({-4.f + 2.f * float(i), 0.f, 8.f});
      object->GetComponent<Waiter>()->shop.Reset(shop);
      object->SetActive(i < layout_.activeWaiters);
      group.AddChild(std::move(object));
    }
  }

  void AddProductCounters() {
    SceneObject& group = shop->CreateChild("Commoditys");
    float x = -6.f;
    for (const auto& [kind, active] : layout_.products) {
      auto object = engine.content.Instantiate("CommodityCounter");
      object->SetName("Counter" + std::to_string(int(kind)));
      object->transform().SetPosition({x, 0.f, 13.f});
      object->GetComponent<CommodityCounter>()->commodityType = kind;
      object->SetActive(active);
      group.AddChild(std::move(object));
      x += 4.f;
    }
  }

  Layout layout_;
  int logId_ = 0;
};

}  // namespace customertest
