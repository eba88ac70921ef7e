#pragma once
// Keeps the upgrades: the levels bought (saved under "UpgradeData" with the gold in one transaction, a copy of
// nothing bought on a first run), applies them to the shop keeper's walking speed, the waiters' walking speed and
// the interval between two customers (each the value the content gave times its row's factor), fills the upgrade
// dialog's rows and sells the next level of a row.
//
// Content: `upgradeData` (the asset of prices and factors); the dialog "UpgradeDialog" with "Content/ListContent"
// holding one row per upgrade ("Title", "Level", "IconBg/Icon" and the offer of core/OfferRow.h).
#include <vector>

#include "core/Dialog.h"
#include "core/Singleton.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"
#include "progress/UpgradeData.h"

class UpgradeManager : public Singleton<UpgradeManager> {
 public:
  // Set in the content.
  platform::AssetRef<UpgradeData> upgradeData;

  // State.
  UpgradeLevels levels;  ///< the levels bought, one per row of upgradeData

  /// Singleton set-up, then the record.
  void Awake() override;
  /// Remembers the base values, applies the levels and connects the dialog's fill.
  void Start() override;

  /// The row of `kind`, or nullptr.
  const UpgradeRow* Row(UpgradeKind kind) const;
  int LevelOf(UpgradeKind kind) const;
  /// Buys the next level of row `row`: refuses (false) when the row is at its last level or the balance is short;
  /// otherwise pays and saves the level in one transaction, applies it, refills the rows and pops the row.
  bool BuyUpgrade(int row);
  /// Sets every upgraded value from its base and its level.
  void ApplyUpgrades();
  /// Fills every row of the dialog from the levels and the balance.
  void InitUpgradeDialogData();
  /// Every row at its last level.
  bool AllBought() const;

 private:
  void FillRow(platform::SceneObject& row, int index, int gold);
  platform::Ref<platform::SceneObject> listContent_;
  bool basesKnown_ = false;
  float basePlayerSpeed_ = 0.f;
  std::vector<float> baseWaiterSpeeds_;
  float baseCustomerInterval_ = 0.f;
};
