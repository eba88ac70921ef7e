#pragma once
// Small scenes built in code for the tests of the shop keeper, the product counters and the money display.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Commodity.h"
#include "player/Player.h"
#include "player/Price.h"

namespace fixture {

/// Stack heights of the five kinds: a phone adds 0.1, a laptop 0.2.
inline const std::vector<float> kHeights{0.1f, 0.15f, 0.2f, 0.25f, 0.3f};

/// An animator with the shop keeper's two bools.
inline std::shared_ptr<const platform::AnimatorController> PlayerController() {
  return std::make_shared<platform::AnimatorController>(platform::AnimatorController::FromJson(nlohmann::json::parse(
      R"({"parameters": {"Move": false, "Serve": false}, "states": [{"name": "Idle"}]})")));
}

/// The shop keeper as its template lays it out: "Mode" (animator), the hidden plate "Content", "MoneyContent"
/// a metre up, and the world-space "Canvas" with the text "GetMoney"; tag "Player", a capsule and a body.
inline std::unique_ptr<platform::SceneObject> MakePlayer(platform::Vec3 position = platform::Vec3(0.f)) {
  auto player = std::make_unique<platform::SceneObject>("Player");
  player->SetTag("Player");
  player->transform().SetPosition(position);
  auto& capsule = player->AddComponent<platform::CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 1.8f;
  capsule.center = {0.f, 0.9f, 0.f};
  player->AddComponent<platform::CharacterBody>().radius = 0.4f;
  player->CreateChild("Mode").AddComponent<platform::Animator>().SetController(PlayerController());
  platform::SceneObject& plate = player->CreateChild("Content");
  plate.transform().SetLocalPosition({0.f, 1.f, 0.6f});
  plate.SetActive(false);
  player->CreateChild("MoneyContent").transform().SetLocalPosition({0.f, 1.f, 0.f});
  platform::SceneObject& canvas = player->CreateChild("Canvas");
  canvas.AddComponent<platform::Canvas>().renderMode = platform::Canvas::RenderMode::WorldSpace;
  canvas.AddComponent<platform::RectTransform>();
  platform::SceneObject& text = canvas.CreateChild("GetMoney");
  text.AddComponent<platform::RectTransform>();
  text.AddComponent<platform::Text>().color.a = 0.f;
  auto& component = player->AddComponent<Player>();
  component.checkMoneyRadius = 2.f;
  return player;
}

/// A game manager with kHeights and the given product templates (objects outside the scene).
inline GameManager& AddGameManager(platform::Scene& scene, std::vector<platform::SceneObject*> templates = {}) {
  auto object = std::make_unique<platform::SceneObject>("GameManager");
  auto& game = object->AddComponent<GameManager>();
  game.commodityHeight = kHeights;
  for (platform::SceneObject* t : templates) game.commodityTemplates.emplace_back(t);
  scene.AddRoot(std::move(object));
  return game;
}

/// An inert product template of `kind`: a named object with a Commodity, kept outside any scene.
inline std::unique_ptr<platform::SceneObject> MakeProductTemplate(const std::string& name, CommodityType kind) {
  auto product = std::make_unique<platform::SceneObject>(name);
  product->AddComponent<Commodity>().type = kind;
  return product;
}

}  // namespace fixture
