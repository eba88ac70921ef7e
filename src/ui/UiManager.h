#pragma once
// The user interface of the game scene: the five modal dialogs with their shared opening and closing animation,
// the first-game guide, the adaptation of the interface scale to the screen, the advertisement buttons, and the
// gold balance badge with the coins that fly to it.
//
// Content layout of a dialog (each authored in its own template, instantiated by the heads-up display):
//   <Dialog>            an Image over the whole screen, the backdrop: it takes the pointer, so nothing under an
//                       open dialog (the joystick) is touched; at rest its colour is (0, 0, 0, 0)
//     Content           the panel; at rest scaled to (0, 0, 0); its buttons are bound in the scene content
// Each dialog is closed (inactive, at rest) → opening (the sequence plays forward for dialogShowTime) → open →
// closing (played backward) → closed (deactivated when the sequence is back at its start). The same paused
// sequence is played both ways, so a dialog closed while it opens reverses from where it is.
#include <functional>
#include <vector>

#include "core/Config.h"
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
  platform::Ref<platform::SceneObject> warehouseDialog;
  platform::Ref<platform::SceneObject> settingDialog;
  platform::Ref<platform::SceneObject> serviceDeskDialog;
  platform::Ref<platform::SceneObject> signInDialog;
  platform::Ref<platform::SceneObject> dailyTaskDialog;
  /// Seconds of the opening (and closing) animation.
  float dialogShowTime = 0.3f;
  /// Opacity of a dialog's backdrop when open.
  float dialogFadeValue = 0.3f;

  // State.
  /// The latest badge pulse; empty before the first and once a pulse has finished.
  platform::TweenHandle moneyBgTweener;
  /// One sequence per dialog, made on its first opening and kept for the scene's life; empty before.
  platform::SequenceHandle warehouseDialogSequence;
  platform::SequenceHandle settingSequence;
  platform::SequenceHandle serviceDeskSequence;
  platform::SequenceHandle signInSequence;
  platform::SequenceHandle dailyTaskSequence;
  /// The sign-in dialog's "Content/Double" button (the doubled claim for watching an advertisement).
  platform::Ref<platform::Button> signInAdsBtn;

  platform::SceneObject* WarehouseDialog() const { return warehouseDialog.get(); }
  platform::SceneObject* ServiceDeskDialog() const { return serviceDeskDialog.get(); }
  platform::SceneObject* SignInDialog() const { return signInDialog.get(); }
  platform::SceneObject* DailyTaskDialog() const { return dailyTaskDialog.get(); }
  float DialogShowTime() const { return dialogShowTime; }

  /// Registers the singleton, finds signInAdsBtn, adapts the canvas scaler and shows the balance if the game
  /// manager has it already.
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
  /// Activates the guide and scales it to (1, 1, 1) over 5 s; at the end it is hidden and "FirstGame" is saved
  /// false. Leaving before the end shows it again at the next start.
  void ShowGuide();

  // --- Dialogs --------------------------------------------------------------------------------------------------
  /// Puts `dialog` at rest and builds its sequence into `sequence`: the backdrop fades to dialogFadeValue
  /// (linear) while "Content" scales to (1, 1, 1) (out-back), both over dialogShowTime; paused, kept after
  /// completion; when played back to its start the dialog is deactivated and `callback` (if any) is called.
  /// Throws platform::ContentError when the dialog has no backdrop Image or no "Content".
  void InitDialogAnimation(platform::SceneObject& dialog, platform::SequenceHandle& sequence,
                           std::function<void()> callback = {});
  /// Backdrop colour (0, 0, 0, 0) and "Content" scale (0, 0, 0).
  void InitDialogNormalValue(platform::SceneObject& dialog);
  /// Activates `panel` (the dialog's scene object), plays `sequence` forward (nothing more when already open) and
  /// clicks.
  void ShowDialog(platform::SceneObject* panel, const platform::SequenceHandle& sequence);
  /// Plays `sequence` backward and clicks; a dialog never opened (no sequence) is left as it is.
  void HideDialog(const platform::SequenceHandle& sequence);

  /// Opens the warehouse dialog for a console's kinds `data` in its shop.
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

  /// Updates every advertisement button: the sign-in "Double", each daily task's "Skip", and each row's
  /// "Hire/LookAds" in the warehouse and service desk dialogs.
  void RefreshAdsButton();
  /// The button is interactable exactly while an advertisement is ready; its child "Loading" shows otherwise.
  void RefreshAdsStates(platform::Button* btn);

  // --- Money display --------------------------------------------------------------------------------------------
  /// Shows `goldCoinNum` in its short form (1.23K) on the badge.
  void RefreshGoldCoinNum(int goldCoinNum);
  /// One coin flies from the player's place on screen to the badge in 0.65 s; `price` is added to the balance
  /// when it arrives, not before.
  void CreateFlyMoney(int price);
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
  /// The screen size Adaptive last fitted the canvas to.
  platform::Vec2 adaptedScreen_{0.f};
  /// Step 1 of every opening: the sequence is made on the dialog's first opening.
  void PrepareDialog(platform::SceneObject* dialog, platform::SequenceHandle& sequence);
  /// Refreshes the ad button found at `buttonPath` under every child of `list` (a path under `dialog`).
  void RefreshAdsButtonsOf(platform::SceneObject* dialog, const char* list, const char* buttonPath);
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
