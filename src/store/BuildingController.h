#pragma once
// A building bought with gold: a store area, a sales counter, a decoration or an income building. While offered it
// hides its model and shows a price tag; the shop keeper standing on it pays in up to 30 payments, and once paid it
// pops in and saves its shop's layout. Decorations are plain BuildingControllers; the other kinds derive from it.
//
// In the window an offered building shows a see-through preview of its model over its pad, more solid as more of
// its price is paid, and a bought one bursts with confetti as it pops in.
//
// Layout it relies on: children "Mode" (the model) and "Canvas" (the world-space price tag, at scale 0.01) with
// "Canvas/Progress" (a filled image) and "Canvas/Gold/Text"; its parent is a group of the shop ("Areas",
// "Counters" or "Decorates") and the group's parent is the shop.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"
#include "store/BuildingStates.h"

namespace platform {
class Collider;
class ConfettiBurst;
class Image;
class MeshPreview;
class SceneObject;
class Text;
}  // namespace platform

class BuildingController : public platform::ComponentOf<BuildingController> {
 public:
  /// Payments of one payment routine at most, and the seconds they are spread over.
  static constexpr int MaxPayments = 30;
  static constexpr double PaymentSeconds = 2.0;
  /// Wait before the first payment, seconds of game time.
  static constexpr double FirstPaymentDelay = 0.1;
  /// Entry animations: seconds, and the price tag's shown scale.
  static constexpr float PopInSeconds = 0.3f;
  static constexpr float PriceTagScale = 0.01f;

  // Set in the content (states and requiredCost are replaced by the saved layout, see DataManager).
  BuildingStates states = BuildingStates::NotShow;
  int requiredCost = 0;                      ///< gold still owed
  platform::Ref<platform::Collider> collider;  ///< optional; enabled until the building is bought
  /// Where the shop keeper stands to pay; enabled only while offered. Unset: the first trigger collider on the
  /// building's own object.
  platform::Ref<platform::Collider> trigger;

  /// The price before any payment: the content's, kept when a saved layout replaces requiredCost (see
  /// DataManager); -1 until known, and then requiredCost at start.
  int fullCost = -1;

  // Found at start.
  platform::Ref<platform::SceneObject> mode;
  platform::Ref<platform::SceneObject> canvas;
  platform::Ref<platform::Text> goldText;
  platform::Ref<platform::Image> progress;
  platform::Ref<platform::MeshPreview> preview;  ///< added at start on "Canvas", showing "Mode"
  platform::Ref<platform::ConfettiBurst> burst;  ///< added at start

  // State.
  platform::TweenHandle progressTweener;  ///< the fill of the price tag's progress image
  bool isOpenIEnumerator = false;         ///< set when a payment routine starts, cleared when one runs to its end
  platform::RoutineHandle consume;        ///< the running (or last started) payment routine

  BuildingStates States() const { return states; }
  void SetStates(BuildingStates value) { states = value; }
  int RequireCost() const { return requiredCost; }

  /// At-start set-up: finds the children above (throws platform::ContentError when one is missing), shows the
  /// price and the current state without animation. Derived classes call it first.
  void Start() override;
  /// Reveals the building: state Show with its pop-in, then Init().
  virtual void Show();
  /// Saves the shop's layout (nothing when the scene has no DataManager).
  virtual void Init();

  /// Writes the remaining price into the price tag, in the short gold form.
  void InitNeed();
  /// Applies the visible form of the current state; with `isAnim` also its entry animation (the price tag or the
  /// model scales up from zero in 0.3 s with out-back easing).
  void InitStates(bool isAnim);
  /// Offers the building: state NeedGold with its entry animation.
  void UnlockGround();

  /// Starts paying from the balance (the completion of the 0.5 s fill). Nothing with a balance below 1; a price
  /// of 0 reveals the building at once; otherwise pays the price or, if the balance is smaller, all of it.
  /// While the shop keeper stays on a building the balance could not pay off (it was empty, or a payment routine
  /// ended short), the first frame with gold in the balance starts the 0.5 s fill again, and so the payments.
  void StartConsume();
  /// Stops a payment routine that was started and saves the shop's layout; nothing if none was started.
  void StopConsume();
  /// The payment routine: after 0.1 s, `change_speed` payments PaymentSeconds / change_speed apart that add up to
  /// `addNum` (zero or negative; the last also carries the remainder of the split), each lowering `oldMoney`, the
  /// balance and requiredCost, saving the balance and the shop's layout in one transaction, and writing the price
  /// into `text`; then `callback` if the price is paid off. A payment takes at most what the balance holds then
  /// (another purchase may have spent the gold meanwhile).
  platform::Routine Change(int oldMoney, int addNum, int change_speed, platform::Ref<platform::Text> text,
                           std::function<void()> callback);

  /// The shop keeper (tag "Player") steps on the trigger: the progress image fills in 0.5 s, then StartConsume.
  void OnTriggerEnter(platform::Collider& other) override;
  /// The shop keeper leaves: the fill falls back to 0 in 0.1 s and any payment stops (StopConsume).
  void OnTriggerExit(platform::Collider& other) override;

  /// The share of fullCost already paid, 0..1 (0 for a building that was free).
  float PaidShare() const;

  /// The shop this building belongs to: the parent of its group (nullptr when it has none).
  platform::SceneObject* Shop() const;

 protected:
  /// Saves the layout of Shop() through the DataManager (throws platform::ContentError when the scene has none).
  void SaveShopLayout() const;

 private:
  void Pay(int payment, int remainingCost);
  /// The 0.5 s fill of the progress image, then StartConsume.
  void StartCountDown();
  /// While the shop keeper stands here and the building is still offered: the count-down once there is gold.
  void AwaitGold();
  platform::Routine CountDownWhenGoldArrives();
  void FindParts();
  void AddLooks();
  void ShowForm(bool modeShown, bool canvasShown, bool colliderOn, bool triggerOn);
  void PopIn(platform::SceneObject& part, float scale);

  bool playerOn_ = false;  // the shop keeper is inside the trigger
  platform::RoutineHandle awaitGold_;
};
