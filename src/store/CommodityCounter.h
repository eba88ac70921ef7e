#pragma once
// A product counter: the source of one kind of product. While the shop keeper stands in its trigger a ring fills
// every 0.8 s and each full ring throws one product onto the top of the player's stack; waiters ask it directly
// for a product that lands on their tray.
#include <functional>
#include <vector>

#include "core/Config.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

class CommodityCounter : public platform::ComponentOf<CommodityCounter> {
 public:
  /// Seconds of one fill of the ring: one product each.
  static constexpr float ProgressTime = 0.8f;

  // Set in the content.
  ::CommodityType commodityType = ::CommodityType::NONE;

  // Found when first enabled: "Canvas", its filled image "Progress", the world position of "Mode".
  platform::Ref<platform::SceneObject> canvas;
  platform::Ref<platform::Image> progress;
  platform::Vec3 modePos{0.f};
  /// The endless fill of the ring (paused while nobody stands here); each completed fill makes a product.
  platform::TweenHandle progressTweener;

  ::CommodityType CommodityType() const { return commodityType; }

  /// Throws platform::ContentError when "Mode" or "Canvas/Progress" (with an Image) is missing.
  void OnEnable() override;
  /// The player entering starts a fresh fill; leaving hides the ring and pauses it.
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// One product jumps from "Mode" onto the top of the player's stack (the player shows its plate first).
  /// Nothing without a player.
  void CreateCommodity();
  /// One product for a waiter: `start` is called at once, the product jumps from "Mode" to the bottom of
  /// `content` (0.2 s) and is appended to `waiterCommodity`; `end` is called once it has landed. Either callback
  /// may be empty.
  void CreateCommodity(std::function<void()> start, platform::SceneObject& content,
                       std::vector<platform::Ref<platform::SceneObject>>& waiterCommodity, std::function<void()> end);
  /// The product template of this counter's kind (NONE takes the first). Throws std::out_of_range when the game
  /// manager's list is too short; platform::ContentError without a game manager.
  platform::SceneObject* GetCommodityModeTemplate() const;
  /// Empties the ring, shows or hides "Canvas" and restarts the fill from its beginning.
  void ShowProgress(bool isShow);

 private:
  /// A product of this kind from the pool, under `parent`, at the display model's position.
  platform::SceneObject& SpawnProduct(platform::SceneObject& parent);
  bool initialised_ = false;
};
