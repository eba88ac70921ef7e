#pragma once
// The seven-day sign-in: one gold reward a UTC+8 day from a cycle of seven, claimed plainly or doubled by a
// rewarded ad. Half a second after the game starts the dialog opens by itself while today is unclaimed; once it is
// claimed the HUD's sign-in icon hides.
//
// Content it relies on:
//   signInData  a SignInData asset: seven days with their gold
//   bgs         four sprites of a day item: ordinary, ordinary claimed or current, last day, last day claimed or
//               current
//   icon        the HUD's sign-in icon, with a child "Remind" (the reminder dot)
//   the sign-in dialog's "Content": "Content" (the day items, in day order, each with a Button and an Image,
//     "Mask", "Title" (LocalizedText) and "Num" (Text)), "Double" and "Receive" (the claim buttons)
//
// Rules, in order:
//   1. Start: the record under "SignInData" (a copy of the asset when there is none, or when it cannot be read:
//      logged and kept aside by the save store); CheckSignIn is called 0.5 s of game time later.
//   2. The day check (InitSignInData): on a UTC+8 day later than the last claim's, a claimed current day moves
//      the cycle one day on (at most one a check); after day 7 it starts again at day 1 with every day unclaimed.
//      The record remembers the latest moment a check saw (seenTime); a clock set back to an earlier day finds
//      that day still current (engagement/EngagementDay.h). Then the reminder dot shows exactly while today is
//      unclaimed, and an unclaimed today shows the icon.
//   2a. While the game runs the day is looked at again about once a minute and when the window regains the
//      focus; a new UTC+8 day runs the day check and, when today is unclaimed, opens the dialog as soon as no
//      other dialog and no full-screen ad covers the store.
//   3. A claim marks today, stamps the time and owes the gold in one save-store transaction, then hides the
//      dialog; the gold (twice for a doubled claim) bursts to the balance DialogShowTime later. A claimed day
//      never pays again.
#include <string>
#include <vector>

#include "core/Dialog.h"
#include "core/Singleton.h"
#include "engagement/EngagementDay.h"
#include "engagement/SignInData.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"

class SignInManager : public Singleton<SignInManager> {
 public:
  // Set in the content.
  platform::AssetRef<SignInData> signInData;  ///< the first cycle; never changed
  std::vector<std::string> bgs;               ///< four day-item sprites (see above)
  platform::Ref<platform::SceneObject> icon;

  // State.
  SignInData mSignInData;  ///< the record in use
  platform::Ref<Dialog> signInDialog;                  ///< the dialog this manager fills
  platform::Ref<platform::SceneObject> content;        ///< the dialog's "Content"
  platform::Ref<platform::SceneObject> dayContent;     ///< its "Content": the day items
  platform::Ref<platform::SceneObject> doubleReceive;  ///< its "Double"
  platform::Ref<platform::SceneObject> receive;        ///< its "Receive"
  platform::Ref<platform::SceneObject> remind;         ///< icon's "Remind"

  /// Rule 1 (the dialog's parts are found once every manager has woken).
  void Start() override;
  /// Rule 2a.
  void Update() override;

  /// Rule 2, then the dialog's items are refreshed.
  void InitSignInData();
  /// The day check; then the dialog opens while today is unclaimed, else the icon hides.
  void CheckSignIn();
  /// Rule 3 (plain: `isDouble` false).
  void ReceiveSignInReward(bool isDouble);
  /// Asks for the rewarded ad whose reward claims today doubled.
  void ReceiveSignInRewardDouble();

  /// Whether the current day is claimed.
  bool TodayClaimed() const;

 private:
  void FindDialogParts();
  void LoadSignData();
  void SaveSignData();
  void CheckRemind();
  void RefreshSignInListData();
  void RefreshReceiveBtn();
  void SetSignInItemData(platform::SceneObject& item, int position);
  void PayClaim(int amount);
  void CheckNewDay();

  engagement_day::DayCheckTimer dayCheck_;
  bool dialogWaiting_ = false;  ///< a new day came while playing; the dialog opens once the store is uncovered
};
