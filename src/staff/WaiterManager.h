#pragma once
// Keeps the waiter roster: loaded from the save store on creation (a copy of the content asset on a first run) and
// saved after every hire; shows the hired waiters at start, fills the service desk dialog's rows, hires a waiter
// the player pays for, presents it through the showcase camera and hands it the waiting customers nobody serves.
//
// Content: `waiters` holds one waiter object per roster entry (child i is entry i's waiter) and the service desk
// dialog's "Content/ListContent" one row per entry, each with "Title", "IconBg/Icon", "Hired" and "Hire" with the
// buttons "Hire/Upgrade" (label "Hire/Upgrade/Text") and "Hire/LookAds" (label "Hire/LookAds/Text"). `icons`
// names the portraits: entry 0 for Male, entry 1 for Female.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"
#include "staff/WaiterData.h"

class WaiterManager : public Singleton<WaiterManager> {
 public:
  /// Seconds of the hire presentation: the dialog closes, then the camera turns to the new waiter, it appears,
  /// the camera turns back and the player may move again.
  static constexpr float ShowCameraAfter = 0.3f;
  static constexpr float ShowWaiterAfter = 1.f;
  static constexpr float HideCameraAfter = 1.f;
  static constexpr float ReleasePlayerAfter = 1.f;
  /// Seconds between handing a new waiter its customers and its first step toward them.
  static constexpr float ServeAfter = 0.02f;

  // Set in the content.
  platform::AssetRef<WaiterData> waiterData;      ///< the first-run roster; never changed
  platform::Ref<platform::SceneObject> waiters;   ///< child i is the waiter of roster entry i
  std::vector<std::string> icons;                 ///< portrait sprites: Male, Female

  // State.
  WaiterData mWaiterData;                          ///< the roster in use
  platform::Ref<platform::SceneObject> listContent;  ///< the service desk dialog's rows; found at start

  /// Singleton set-up, then LoadWaiterData.
  void Awake() override;
  /// Finds listContent, then InitWaiter.
  void Start() override;

  /// mWaiterData ← the record under "WaiterData"; without one, or with one that is not a roster (logged with the
  /// key by the save store), a copy of the asset (empty without an asset).
  void LoadWaiterData();
  /// Writes mWaiterData under "WaiterData".
  void SaveWaiterData();
  /// Logs "显示服务员" and shows exactly the waiter objects of hired entries (a first activation runs the waiter's
  /// creation step). Throws platform::ContentError when `waiters` has fewer children than the roster has entries.
  void InitWaiter();
  /// Fills every row from the roster and the balance: title, portrait, and "Hired", or "Hire" with the price
  /// ("$" and the cost, white and enabled when the balance covers it, red and inert otherwise) and the ad offer
  /// ("+$500"). Throws platform::ContentError when the dialog has fewer rows than the roster has entries.
  void InitWaiterDialogData();

  /// The hire button of row `position`: refuses (false) when the entry is hired already or the balance is below
  /// its cost now; otherwise pays and records the hire in one save-store transaction, refills the rows, closes
  /// the dialog and presents the waiter (ShowWaiter).
  bool HireWaiter(WaiterDetails& data, int position);
  /// The presentation of a new waiter, about 3.3 s on game time: the showcase camera placed over it, the player
  /// held still from 0.3 s, the waiter shown (its unlock sound, AssignCustomers) at 1.3 s, the camera back to the
  /// main one at 2.3 s and the player free again at 3.3 s.
  void ShowWaiter(platform::SceneObject& waiter);
  /// Appends to `waiter`'s queue, in counter order, every customer waiting at a counter point of its shop for a
  /// product that no active waiter has queued; it starts serving them ServeAfter later.
  void AssignCustomers(platform::SceneObject& waiter);

  /// The ad button of every row (and of the warehouse dialog): asks for a rewarded advertisement of reason
  /// GetMoney (the button is enabled only while one is loaded).
  void LookAds();
  /// The reward of that advertisement: closes the service desk and warehouse dialogs and bursts
  /// Config::LookAdsGetMoneyNum gold into the balance, owed (saved) before the coins fly so that none is lost.
  void GetMoneyCallBack();

 private:
  void InitRow(platform::SceneObject& row, WaiterDetails& entry, int index, int gold);
  const std::string& PortraitOf(Gender gender) const;
};
