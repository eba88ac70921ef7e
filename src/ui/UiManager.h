#pragma once
// The user interface of the game scene: it opens and closes the dialogs by name (each dialog's root carries a
// Dialog component, found when the manager wakes), runs the first-game guide, adapts the interface scale to the
// screen, keeps the advertisement buttons in step with the ad manager, and shows the gold balance badge with the
// coins that fly to it. It listens to what the game announces (GameEvents) and calls nothing that calls it back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Config.h"
#include "core/Dialog.h"
#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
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
  /// The first-game guide, shown at start until it has once run to its end.
  platform::Ref<platform::SceneObject> guide;
  /// Seconds of every dialog's opening (and closing) animation.
  float dialogShowTime = 0.3f;
  /// Opacity of a dialog's backdrop when open.
  float dialogFadeValue = 0.3f;

  // State.
  /// The latest badge pulse; empty before the first and once a pulse has finished.
  platform::TweenHandle moneyBgTweener;
  /// The sign-in dialog's "Content/Double" button (the doubled claim for watching an advertisement).
  platform::Ref<platform::Button> signInAdsBtn;

  /// Every dialog of the scene, found when the manager woke, in scene order.
  const std::vector<platform::Ref<Dialog>>& Dialogs() const { return dialogs_; }
  /// The dialog of that name, or nullptr.
  Dialog* FindDialog(std::string_view name) const;
  /// A dialog's root object by name, or nullptr.
  platform::SceneObject* DialogObject(std::string_view name) const;
  platform::SceneObject* WarehouseDialog() const { return DialogObject("WarehouseDialog"); }
  platform::SceneObject* ServiceDeskDialog() const { return DialogObject("ServiceDeskDialog"); }
  platform::SceneObject* SignInDialog() const { return DialogObject("SignInDialog"); }
  platform::SceneObject* DailyTaskDialog() const { return DialogObject("DailyTaskDialog"); }
  platform::SceneObject* SettingDialog() const { return DialogObject("SettingDialog"); }
  float DialogShowTime() const { return dialogShowTime; }

  /// Registers the singleton, finds the scene's dialogs and signInAdsBtn, connects to the game's announcements,
  /// adapts the canvas scaler and shows the balance if the game manager has it already.
  void Awake() override;
  /// Shows the guide while "FirstGame" (default true) holds, then refreshes the advertisement buttons.
  void Start() override;
  /// Adapts the canvas scaler again when the screen has changed size (a resized window).
  void Update() override;

  /// Fits the canvas scaler of uiContent's parent to the screen. Portrait screens: reference 1080 × screen height,
  /// matching the width up to 1920 pixels high, then (height − 1920) / 1080. A screen wider than it is tall:
  /// reference 1920 × 1080 matched by the height, so that the display keeps its size relative to the shorter side
  /// instead of growing with the width.
  void Adaptive();
  /// Activates the guide and scales it to (1, 1, 1) over 5 s of game time in which no dialog covers it (the
  /// scale stands still under a dialog); at the end it is hidden and "FirstGame" is saved false. Leaving before
  /// the end shows it again at the next start.
  void ShowGuide();
  /// Whether any dialog of the scene is showing (opening, open or closing).
  bool AnyDialogShowing() const;

  // --- Dialogs --------------------------------------------------------------------------------------------------
  /// Opens the dialog of that name (its owner fills it first), lifts every pointer that is down (so a drag held
  /// when the dialog opens steers no more) and clicks. Nothing happens for a name no dialog has.
  void ShowDialog(const std::string& name);
  /// Closes the dialog of that name and clicks; a dialog never opened is left as it is.
  void HideDialog(const std::string& name);

  /// Opens the warehouse dialog for a console's kinds `data` in its shop (WarehouseManager::OfferKinds).
  void ShowWarehouseDialog(const std::vector<CommodityType>& data, platform::SceneObject* shop);
  void HideWarehouseDialog();
  /// Closes the warehouse dialog and, unless `type` is NONE, presents the shop's newly unlocked product counter:
  /// the showcase camera over it from 0.3 s to 2.65 s, the counter popping in at 1.3 s, the player held still
  /// from 0.3 s to 3.65 s (times from the call). Throws platform::ContentError "找不到对应商品柜台" when the shop's
  /// "Commoditys" have no counter of `type`.
  void HideWarehouseDialog(platform::SceneObject* shop, CommodityType type);
  void ShowSettingDialog();
  void HideSettingDialog();
  void ShowServiceDeskDialog();
  void HideServiceDeskDialog();
  void ShowSignInDialog();
  void HideSignInDialog();
  void ShowDailyTaskDialog();
  void HideDailyTaskDialog();

  /// Updates every advertisement button: every button of a dialog with a "Loading" child (the sign-in "Double",
  /// each daily task's "Skip", each row's "Hire/LookAds").
  void RefreshAdsButton();
  /// The button is interactable exactly while an advertisement is ready; its child "Loading" shows otherwise.
  void RefreshAdsStates(platform::Button* btn);

  // --- Money display --------------------------------------------------------------------------------------------
  /// Shows `goldCoinNum` in its short form (1.23K) on the badge.
  void RefreshGoldCoinNum(int goldCoinNum);
  /// One coin flies from the player's place on screen to the badge in 0.65 s; `price` is added to the balance
  /// when it arrives, not before. With `pay` the arrival calls it instead, and it adds the gold.
  void CreateFlyMoney(int price, std::function<void()> pay = {});
  /// Ten coins burst from uiContent's child "Target" and fly to the badge; `num` in all is added over their
  /// arrivals (num / 10 each, the remainder with the last).
  void CreateManyMoney(int num);
  /// The same burst for a reward already owed to the balance (GameManager::OweGold): each arrival pays its share
  /// off. Without a burst origin (uiContent's "Target") the whole amount is paid at once.
  void CreateOwedMoney(int num);
  /// The burst itself: one coin every 0.035 s from `createPos` (world), ten in all; `owed` as CreateOwedMoney.
  platform::Routine CreateManyMoney(platform::Vec3 createPos, int num, bool owed = false);
  /// Pulses the badge (to 1.05 and back in 0.18 s); a pulse still playing is restarted instead of stacking.
  void JitterMoneyBackground();

  /// Half-width of the square, in canvas units, over which burst coins spring out.
  static constexpr float BurstSpread = 200.f;
  /// Seconds the first-game guide takes to scale in.
  static constexpr float GuideSeconds = 5.f;

 private:
  static void PlayClick();
  /// The guide's scale while it runs its seconds; empty before and once it has run them.
  platform::TweenHandle guideTween_;
  /// The screen size Adaptive last fitted the canvas to.
  platform::Vec2 adaptedScreen_{0.f};
  std::vector<platform::Ref<Dialog>> dialogs_;
  /// The ad buttons of every dialog, found when the manager woke.
  std::vector<platform::Ref<platform::Button>> adButtons_;
  void FindDialogs();
  void ListenToTheGame();
  /// Whether a rewarded advertisement is ready to show (AdsManager::IsLoaded; false without an ad manager).
  bool IsAdLoaded() const;
  /// Calls `then` after `seconds` of game time, timed by a scale tween of this object to its own unit scale.
  void After(float seconds, std::function<void()> then);
  void PresentCounter(platform::SceneObject& counter);

  /// A coin from the pool under uiContent, laid out there. Throws platform::ContentError when the scene lacks what
  /// coins need (the coin template, uiContent, moneyTarget).
  platform::SceneObject& SpawnCoin();
  void StartBurst(int num, bool owed);
  void LaunchBurstCoin(platform::Vec3 createPos, int amount, bool owed);
  void CoinArrived(platform::SceneObject* coin, int amount, bool owed = false);
};
