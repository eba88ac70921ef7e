#pragma once
// A shop's warehouse console: at start it hides the shop's product counters of kinds still locked in the
// catalogue; stepping on it opens the warehouse dialog.
#include <vector>

#include "core/Config.h"
#include "platform/Component.h"

class WarehouseConsole : public platform::ComponentOf<WarehouseConsole> {
 public:
  // Set in the content.
  std::vector<CommodityType> commodity;  ///< the kinds this console offers, in dialog order

  /// Shows every child of the shop's "Commoditys" (the console's parent is the shop) exactly when the catalogue
  /// entry of its counter's kind is unlocked. Throws platform::ContentError when the shop has no "Commoditys", a
  /// child has no CommodityCounter or the scene has no WarehouseManager; a kind missing from the catalogue throws
  /// the lookup's error.
  void Start() override;
  /// Applies the rule above now.
  void ShowUnlockedCounters();
  /// A body tagged "Player": WarehouseManager.OfferKinds(commodity, the console's shop). Leaving does nothing.
  void OnTriggerEnter(platform::Collider& other) override;
};
