#pragma once
// A small store built in code: a game manager with a money template, a shop with its three building groups, an
// optional layout store and a shop keeper body that can be put on a building.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Price.h"
#include "store/AreaController.h"
#include "store/BuildingController.h"
#include "store/CounterController.h"
#include "store/DataManager.h"

namespace storetest {

using platform::SceneObject;
using platform::Vec3;

constexpr float kFrame = 1.f / 60.f;

/// A fresh save file path in the temporary folder (its companions removed).
inline std::string TempSave(const std::string& name) {
  const auto p = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

/// A building object laid out as buildings are: "Mode", "Canvas" (scale 0.01) with "Progress" and "Gold/Text",
/// and a 2 m trigger box on itself. `T` is the building's class.
template <class T = BuildingController>
std::unique_ptr<SceneObject> MakeBuilding(const std::string& name, BuildingStates states, int cost, Vec3 at = {}) {
  auto o = std::make_unique<SceneObject>(name);
  o->transform().SetPosition(at);
  o->CreateChild("Mode");
  SceneObject& canvas = o->CreateChild("Canvas");
  canvas.transform().SetLocalScale(Vec3(0.01f));
  canvas.CreateChild("Progress").AddComponent<platform::Image>();
  canvas.CreateChild("Gold").CreateChild("Text").AddComponent<platform::Text>();
  auto& box = o->AddComponent<platform::BoxCollider>();
  box.size = Vec3(2.f);
  box.isTrigger = true;
  T& building = o->AddComponent<T>();
  building.states = states;
  building.requiredCost = cost;
  return o;
}

/// The whole small world; one at a time (it owns the engine).
/// Gives a counter building `n` counter points "Mode/Points/P1".. each with "LightCircle" and "Mode".
inline void AddPoints(SceneObject& counter, int n) {
  SceneObject& points = counter.Find("Mode")->CreateChild("Points");
  for (int i = 1; i <= n; ++i) {
    SceneObject& point = points.CreateChild("P" + std::to_string(i));
    point.transform().SetLocalPosition(Vec3(float(i), 0.f, -1.f));
    point.CreateChild("LightCircle");
    point.CreateChild("Mode");
  }
}

class Store {
 public:
  /// Opens the save store at `savePath` (in memory when empty) and adds the game manager.
  void SetUpGame(const std::string& savePath = "") {
    if (!savePath.empty()) engine.OpenSaveStore(savePath);
    scene = &engine.scenes.CreateScene("Test");
    content = &scene->AddRoot(std::make_unique<SceneObject>("Content"));
    auto money = std::make_unique<SceneObject>("Money");
    money->AddComponent<Price>();
    money->CreateChild("Trail");
    auto managers = std::make_unique<SceneObject>("GameManager");
    gm = &managers->AddComponent<GameManager>();
    gm->moneyTemplate.Reset(money.get());
    gm->content.Reset(content);
    moneyTemplate = std::move(money);
    scene->AddRoot(std::move(managers));
  }

  /// An empty shop "Shops/Shop" with its groups, not yet in the scene.
  void MakeShop() {
    shopsOwner = std::make_unique<SceneObject>("Shops");
    shop = &shopsOwner->CreateChild("Shop");
    areas = &shop->CreateChild("Areas");
    counters = &shop->CreateChild("Counters");
    decorates = &shop->CreateChild("Decorates");
  }

  /// Puts the shop in the scene, then the layout store (so that it loads the shop), then the shop keeper.
  void Open() {
    shops = &scene->AddRoot(std::move(shopsOwner));
    auto o = std::make_unique<SceneObject>("DataManager");
    o->AddComponent<DataManager>().shops.Reset(shops);
    data = o->GetComponent<DataManager>();
    scene->AddRoot(std::move(o));
    auto p = std::make_unique<SceneObject>("Player");
    p->SetTag("Player");
    p->transform().SetPosition(kAway);
    auto& body = p->AddComponent<platform::SphereCollider>();
    body.radius = 0.3f;
    body.isBody = true;
    player = &scene->AddRoot(std::move(p));
    engine.Frame(kFrame);
  }

  template <class T = BuildingController>
  T& Add(SceneObject& group, const std::string& name, BuildingStates states, int cost, Vec3 at = {}) {
    return *group.AddChild(MakeBuilding<T>(name, states, cost, at)).template GetComponent<T>();
  }

  void StepOn(const BuildingController& b) { player->transform().SetPosition(b.transform().position()); }
  void StepOff() { player->transform().SetPosition(kAway); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void RunSeconds(double seconds) { Run(int(seconds * 60.0 + 0.5)); }
  void SetBalance(int gold) { gm->AddGoldCoinNum(gold - gm->GoldCoinNum()); }

  static constexpr Vec3 kAway{500.f, 0.f, 500.f};

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* content = nullptr;
  std::unique_ptr<SceneObject> moneyTemplate;
  GameManager* gm = nullptr;
  std::unique_ptr<SceneObject> shopsOwner;
  SceneObject* shops = nullptr;
  SceneObject* shop = nullptr;
  SceneObject* areas = nullptr;
  SceneObject* counters = nullptr;
  SceneObject* decorates = nullptr;
  DataManager* data = nullptr;
  SceneObject* player = nullptr;
};

}  // namespace storetest
