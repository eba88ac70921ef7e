#pragma once
// Street scenery: sends a randomly chosen car along the generator's local x axis every 3 to 15 seconds.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class CarCreater : public platform::ComponentOf<CarCreater> {
 public:
  /// Bounds of the wait between two cars, seconds of game time.
  static constexpr float MinInterval = 3.f;
  static constexpr float MaxInterval = 15.f;
  /// A car drives to this local x in this many seconds (10 units per second), then goes back to the pool.
  static constexpr float DriveToX = 400.f;
  static constexpr float DriveSeconds = 40.f;

  // Set in the content.
  std::vector<platform::Ref<platform::SceneObject>> carTemplates;

  float countTime = 0.f;  ///< seconds until the next car
  float timer = 0.f;      ///< seconds since the last car

  void Start() override;
  void Update() override;

  /// Spawns one car from the pool under the generator at its origin and drives it away. Nothing without templates.
  void CreateCar();

 private:
  float NextInterval();
};
