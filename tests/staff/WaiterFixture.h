#pragma once
// A small shop built in code around one waiter: a 30 × 30 floor, the game manager (the real product and money
// templates), the observer hub and the catalogue; a sales counter with three counter points south of the waiter's
// home, a phone counter to the north-west and a laptop counter to the north-east (the real counter template), and
// customers seated at the points as fixed customers are.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavVolumes.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "player/Price.h"
#include "core/ObserverManager.h"
#include "staff/Waiter.h"
#include "store/CommodityCounter.h"
#include "store/CounterController.h"
#include "store/StoreFixture.h"
#include "warehouse/WarehouseManager.h"

namespace stafftest {

using platform::SceneObject;
using platform::Vec3;

constexpr float kFrame = 1.f / 60.f;
/// Where the waiter lives, and the two product counters.
constexpr Vec3 kHome{0.f, 0.f, 4.f};
constexpr Vec3 kPhoneCounter{-6.f, 0.f, 9.f};
constexpr Vec3 kLaptopCounter{6.f, 0.f, 9.f};

class WaiterShop {
 public:
  /// `waiterCount` waiters under "Waiters" (the first at kHome, the others 2 m east of each other); only the
  /// first `activeCount` are active.
  explicit WaiterShop(int waiterCount = 1, int activeCount = 1) {
    RegisterGameTypes();
    logId_ = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
    scene = &engine.scenes.CreateScene("Test");
    AddFloor();
    content = &scene->AddRoot(std::make_unique<SceneObject>("Content"));
    AddManagers();
    BuildShop(waiterCount, activeCount);
    customerParent = &scene->AddRoot(std::make_unique<SceneObject>("CustomerCreateManager"));
    customerParent->transform().SetPosition({0.f, 0.f, -12.f});
    engine.Frame(kFrame);
  }
  ~WaiterShop() { platform::Log::RemoveListener(logId_); }
  WaiterShop(const WaiterShop&) = delete;
  WaiterShop& operator=(const WaiterShop&) = delete;

  /// A customer settled at counter point `index` (0..2) that wants `kind`: it is announced to the waiters as a
  /// fixed customer is when the shop starts.
  Customer& Seat(int index, CommodityType kind) {
    SceneObject& point = *counter->Find("Mode/Points")->GetChild(index);
    Customer& customer = MakeCustomer("Customer" + std::to_string(++customerCount_));
    customer.PlaceAt(point.Find("LightCircle")->transform().position());
    counterController->Location()[point].Reset(&customer.gameObject());
    // The customer chooses among the active product counters; offer it only the one kind.
    OfferOnly(kind);
    customer.ArrivalCounter(point, *shop, kEntrance);
    OfferOnly(CommodityType::NONE);
    return customer;
  }

  /// What the shop keeper's serving does: the customer turns to CheckTheGoods, the waiters hear of it, and the
  /// product lands on it.
  void PlayerServes(Customer& customer) {
    customer.SetCustomerStates(CustomerStates::CheckTheGoods);
    ObserverManager::Instance()->NotifyWaiterCustomerShipmentForPlayer(customer.gameObject());
    customer.ReceiveTheGoods();
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  void RunSeconds(float seconds) { Run(int(seconds * 60.f + 0.5f)); }
  /// Runs frames until `done` holds or `seconds` of game time pass; true if it held.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < int(seconds * 60.f); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  bool RunUntilState(float seconds, WaiterStates state, int which = 0) {
    return RunUntil(seconds, [&] { return waiters[size_t(which)]->waiterStates == state; });
  }

  Waiter& waiter() const { return *waiters.front(); }
  /// The states the first waiter went through, each entered once per frame it changed.
  const std::vector<WaiterStates>& states() const { return states_; }
  int Logged(std::string_view line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
  /// Money piles lying on the floor or flying, and what they are worth.
  int MoneyOut() const {
    int sum = 0;
    for (const auto& child : content->children())
      if (child->activeSelf())
        if (const Price* price = child->GetComponent<Price>()) sum += price->price;
    return sum;
  }
  size_t ProductsOut(const std::string& pool) const { return ObjectPool::Instance().ActiveCount(pool); }
  CommodityCounter& Counter(CommodityType kind) const {
    return *(kind == CommodityType::PHONE ? phone : laptop)->GetComponent<CommodityCounter>();
  }
  float DistanceTo(Vec3 p) const {
    const Vec3 w = waiter().transform().position();
    return glm::length(platform::Vec2{w.x - p.x, w.z - p.z});
  }
  Vec3 LightCircleOf(CommodityType kind) const {
    return (kind == CommodityType::PHONE ? phone : laptop)->Find("LightCircle")->transform().position();
  }
  int UnitPrice(CommodityType kind) const {
    return WarehouseManager::Instance()->GetCommodityPriceForCommodityType(kind);
  }

  static constexpr Vec3 kEntrance{0.f, 0.f, -8.f};

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* content = nullptr;
  SceneObject* shop = nullptr;
  SceneObject* otherShop = nullptr;
  SceneObject* counter = nullptr;
  CounterController* counterController = nullptr;
  SceneObject* phone = nullptr;
  SceneObject* laptop = nullptr;
  SceneObject* customerParent = nullptr;
  std::vector<Waiter*> waiters;
  std::vector<std::string> log;

 private:
  void Step() {
    engine.Frame(kFrame);
    const WaiterStates now = waiter().waiterStates;
    if (states_.empty() || states_.back() != now) states_.push_back(now);
  }

  void AddFloor() {
    auto floor = std::make_unique<SceneObject>("Floor");
    floor->transform().SetPosition({0.f, -0.05f, 0.f});
    floor->AddComponent<platform::NavFloor>().size = {30.f, 0.1f, 30.f};
    scene->AddRoot(std::move(floor));
  }

  void AddManagers() {
    auto managers = std::make_unique<SceneObject>("Managers");
    auto& game = managers->AddComponent<GameManager>();
    for (const char* name : {"Phone", "Ipad", "Laptop", "Monitor", "Sdgtv"})
      game.commodityTemplates.emplace_back(&engine.content.Template(name));
    game.commodityHeight = {0.07f, 0.07f, 0.1f, 0.14f, 0.14f};
    game.commodityIcons = {"icon_phone", "icon_ipad", "icon_laptop", "icon_monitor", "icon_tv"};
    game.moneyTemplate.Reset(&engine.content.Template("Money"));
    game.content.Reset(content);
    managers->AddComponent<ObserverManager>();
    managers->AddComponent<WarehouseManager>().warehouseData =
        platform::AssetRef<WarehouseData>(engine.content.Asset<WarehouseData>("WarehouseData"));
    scene->AddRoot(std::move(managers));
  }

  void BuildShop(int waiterCount, int activeCount) {
    auto shops = std::make_unique<SceneObject>("Shops");
    shop = &shops->CreateChild("Shop");
    otherShop = &shops->CreateChild("OtherShop");
    SceneObject& commoditys = shop->CreateChild("Commoditys");
    phone = &AddProductCounter(commoditys, "PhoneCounter", CommodityType::PHONE, kPhoneCounter);
    laptop = &AddProductCounter(commoditys, "LaptopCounter", CommodityType::LAPTOP, kLaptopCounter);
    SceneObject& counters = shop->CreateChild("Counters");
    auto building = storetest::MakeBuilding<CounterController>("Counter1", BuildingStates::Show, 0, {-2.f, 0.f, 1.f});
    storetest::AddPoints(*building, 3);
    counter = &counters.AddChild(std::move(building));
    counterController = counter->GetComponent<CounterController>();
    SceneObject& group = shop->CreateChild("Waiters");
    for (int i = 0; i < waiterCount; ++i) {
      auto object = engine.content.Instantiate("Waiter");
      object->SetName("Waiter" + std::to_string(i + 1));
      object->transform().SetPosition(kHome + Vec3(2.f * float(i), 0.f, 0.f));
      object->transform().SetEulerAngles({0.f, 180.f, 0.f});
      object->GetComponent<Waiter>()->shop.Reset(shop);
      object->SetActive(i < activeCount);
      waiters.push_back(object->GetComponent<Waiter>());
      group.AddChild(std::move(object));
    }
    scene->AddRoot(std::move(shops));
  }

  SceneObject& AddProductCounter(SceneObject& group, const std::string& name, CommodityType kind, Vec3 at) {
    auto object = engine.content.Instantiate("CommodityCounter");
    object->SetName(name);
    object->transform().SetPosition(at);
    object->GetComponent<CommodityCounter>()->commodityType = kind;
    return group.AddChild(std::move(object));
  }

  /// A customer laid out as the customer templates are, under the customer manager's object.
  Customer& MakeCustomer(const std::string& name) {
    auto object = std::make_unique<SceneObject>(name);
    object->SetTag("Customer");
    object->AddComponent<platform::NavAgent>().stoppingDistance = 0.1f;
    auto& collider = object->AddComponent<platform::CapsuleCollider>();
    collider.isTrigger = true;
    collider.radius = 0.35f;
    collider.height = 1.8f;
    collider.center = {0.f, 0.9f, 0.f};
    object->CreateChild("Mode");
    object->CreateChild("Target").transform().SetLocalPosition({0.f, 1.1f, 0.3f});
    SceneObject& canvas = object->CreateChild("Canvas");
    canvas.CreateChild("Need").CreateChild("Icon").AddComponent<platform::Image>();
    canvas.CreateChild("Progress").AddComponent<platform::Image>();
    auto& customer = object->AddComponent<Customer>();
    customerParent->AddChild(std::move(object));
    return customer;
  }

  /// Leaves only the product counter of `kind` active (NONE: all of them).
  void OfferOnly(CommodityType kind) {
    for (SceneObject* c : {phone, laptop})
      c->SetActive(kind == CommodityType::NONE || c->GetComponent<CommodityCounter>()->commodityType == kind);
  }

  std::vector<WaiterStates> states_;
  int customerCount_ = 0;
  int logId_ = 0;
};

}  // namespace stafftest
