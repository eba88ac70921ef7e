#pragma once
// An income building: once bought it drops a money pile of `moneyNum` gold next to itself every
// Config::IncomeBuildingTime seconds, on the shop floor (layer "ShopGround"), while a bar under
// "Mode/ProgressCanvas/ProgressBg/Progress" fills toward the next pile.
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "store/BuildingController.h"

namespace platform {
class Transform;
}

class IncomeBuildingController : public platform::ComponentOf<IncomeBuildingController, BuildingController> {
 public:
  /// Spots GetMoneyDownPos tries before it falls back to the building's own spot.
  static constexpr int MoneyDownPosAttempts = 64;

  // Set in the content.
  int moneyNum = 5;  ///< gold in each pile

  // Found at start.
  platform::Ref<platform::SceneObject> progressCanvas;  ///< "Mode/ProgressCanvas"
  platform::Ref<platform::Image> incomeProgress;        ///< "ProgressBg/Progress" under it

  /// The production loop: a fill of incomeProgress to 1 in Config::IncomeBuildingTime seconds, looping without
  /// end, dropping a pile at the end of every loop; kept for the life of the scene. (It hides the price tag's
  /// fill of the base class, which lives on as BuildingController::progressTweener.)
  platform::TweenHandle progressTweener;

  /// Base set-up; finds the progress canvas (throws platform::ContentError when it or its image is missing),
  /// turns it to the main camera once and builds the paused production loop, running at once when bought.
  void Start() override;
  /// Base save, then the production loop starts over from its beginning.
  void Init() override;

  /// Drops `num` piles worth `moneyNum` together: each carries moneyNum / num, the last also the remainder.
  /// Nothing when `num` is 0 or less. Each flies up from 1 unit above the building to its landing spot (0.3 s) and
  /// becomes collectable ("GroundMoney") when it lands. Throws platform::ContentError without a GameManager and
  /// its money template.
  void CreateDropMoney(int moneyNum, int num);
  /// A landing spot within Config::CustomerDropMoneyScope of `transform` along x and z (x offset drawn first)
  /// over which a ray down from world height 4, 5 units long, meets the layer "ShopGround"; the spot is at the
  /// height of `transform`. After MoneyDownPosAttempts misses it gives `transform`'s own position.
  platform::Vec3 GetMoneyDownPos(const platform::Transform& transform);
};
