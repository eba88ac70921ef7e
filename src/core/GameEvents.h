#pragma once
// What the game announces: each signal is emitted where the thing happens, and the folders above (the interface,
// the ad manager, the staff) connect to the ones they care about. Nothing here calls up the folder order, so a
// lower folder never needs a header of a higher one. Reach it through `GameEvents::Of(engine)`: it lives as long
// as the engine.
#include <functional>
#include <string>

#include "core/Config.h"
#include "platform/Engine.h"
#include "platform/Signal.h"

namespace platform {
class SceneObject;
}

struct GameEvents {
  static GameEvents& Of(platform::Engine& engine) { return engine.Service<GameEvents>(); }

  // --- Gold -------------------------------------------------------------------------------------------------------
  /// The balance has changed (or was loaded); the argument is the balance now.
  platform::Signal<int> goldChanged;
  /// The shop keeper picked up a pile worth `price`: its coin is on its way, and `pay` (which adds the gold) is
  /// called as it lands.
  platform::Signal<int, const std::function<void()>&> moneyCollected;
  /// A claimed reward of `gold`, already owed to the balance (GameManager::OweGold), is to land as a coin burst
  /// that pays it off. With nobody connected the owed gold is paid at once.
  platform::Signal<int> rewardOwed;

  // --- Purchases --------------------------------------------------------------------------------------------------
  /// A product kind was bought at the warehouse console of `shop`: its dialog closes and the new counter shows.
  platform::Signal<platform::SceneObject*, CommodityType> commodityUnlocked;

  // --- Dialogs ----------------------------------------------------------------------------------------------------
  /// The dialog of that name should open (its owner's fill hook runs first) or close.
  platform::Signal<const std::string&> dialogWanted;
  platform::Signal<const std::string&> dialogUnwanted;

  // --- Advertising ------------------------------------------------------------------------------------------------
  /// A rewarded ad became ready to show, or stopped being ready.
  platform::Signal<> adReadinessChanged;

  // --- The shop keeper --------------------------------------------------------------------------------------------
  /// The joystick started (true) or stopped (false) steering the shop keeper.
  platform::Signal<bool> steeringChanged;
  /// The shop keeper has just thrown a product to `customer` (now checking it).
  platform::Signal<platform::SceneObject&> customerServedByPlayer;
};
