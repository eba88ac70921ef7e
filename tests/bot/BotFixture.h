#pragma once
// A bare floor for the bot's steering: the real HUD (the joystick) and the real shop keeper on a 40 × 40 floor,
// with solid walls that are also cut out of the navigation mesh.
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavVolumes.h"
#include "platform/physics/Collider.h"
#include "player/GestureController.h"
#include "player/Player.h"

namespace bottest {

using platform::SceneObject;
using platform::Vec3;

constexpr float kFrame = 1.f / 60.f;

class Floor {
 public:
  explicit Floor(Vec3 start = Vec3(0.f)) {
    RegisterGameTypes();
    scene = &engine.scenes.CreateScene("Test");
    auto floor = std::make_unique<SceneObject>("Floor");
    floor->transform().SetPosition({0.f, -0.05f, 0.f});
    floor->AddComponent<platform::NavFloor>().size = {40.f, 0.1f, 40.f};
    scene->AddRoot(std::move(floor));
    scene->AddRoot(engine.content.Instantiate("Hud"));
    auto p = engine.content.Instantiate("Player");
    p->transform().SetPosition(start);
    player = p->GetComponent<Player>();
    scene->AddRoot(std::move(p));
    engine.Frame(kFrame);
  }

  /// A solid wall of `size` centred at `center` (on the floor), which the mesh leaves out.
  void Wall(Vec3 center, Vec3 size) {
    auto wall = std::make_unique<SceneObject>("Wall");
    wall->transform().SetPosition(center);
    wall->AddComponent<platform::BoxCollider>().size = size;
    wall->AddComponent<platform::NavObstacle>().size = size;
    scene->AddRoot(std::move(wall));
  }

  Vec3 position() const { return player->transform().position(); }
  DownType stick() const { return GestureController::Instance()->downType; }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  Player* player = nullptr;
};

}  // namespace bottest
