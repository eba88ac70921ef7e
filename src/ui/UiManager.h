#pragma once
// The user interface of the game scene: the gold balance badge and the coins that fly to it, the adaptation of
// the interface scale to the screen (the dialogs join it later).
#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

class UiManager : public Singleton<UiManager> {
 public:
  // Set in the content.
  /// Root of the heads-up display; coins fly as its children. Its parent is the canvas (with the canvas scaler);
  /// its child "Target" is where every ten-coin burst springs from.
  platform::Ref<platform::SceneObject> uiContent;
  platform::Ref<platform::Text> goldCoinText;
  /// Where every coin flies (its world position when the flight is set up).
  platform::Ref<platform::SceneObject> moneyTarget;
  /// The badge behind the balance, pulsed when a coin arrives.
  platform::Ref<platform::SceneObject> moneyBg;

  // State.
  /// The latest badge pulse; empty before the first and once a pulse has finished.
  platform::TweenHandle moneyBgTweener;

  /// Registers the singleton, adapts the canvas scaler and shows the balance if the game manager has it already.
  void Awake() override;

  /// Reference resolution 1080 × screen height on the canvas scaler of uiContent's parent; match 0 up to 1920
  /// pixels high, then (height − 1920) / 1080.
  void Adaptive();

  /// Shows `goldCoinNum` in its short form (1.23K) on the badge.
  void RefreshGoldCoinNum(int goldCoinNum);
  /// One coin flies from the player's place on screen to the badge in 0.65 s; `price` is added to the balance
  /// when it arrives, not before.
  void CreateFlyMoney(int price);
  /// Ten coins burst from uiContent's child "Target" and fly to the badge; `num` in all is added over their
  /// arrivals (num / 10 each, the remainder with the last).
  void CreateManyMoney(int num);
  /// The burst itself: one coin every 0.035 s from `createPos` (world), ten in all.
  platform::Routine CreateManyMoney(platform::Vec3 createPos, int num);
  /// Pulses the badge (to 1.05 and back in 0.18 s); a pulse still playing is restarted instead of stacking.
  void JitterMoneyBackground();

  /// Half-width of the square, in canvas units, over which burst coins spring out.
  static constexpr float BurstSpread = 200.f;

 private:
  /// A coin from the pool under uiContent, laid out there; nullptr when the scene lacks what coins need.
  platform::SceneObject* SpawnCoin();
  void LaunchBurstCoin(platform::Vec3 createPos, int amount);
  void CoinArrived(platform::SceneObject* coin, int amount);
};
