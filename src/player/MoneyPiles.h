#pragma once
// Money dropped on the floor as piles that the shop keeper collects: customers pay with them and income buildings
// produce them. A pile comes from the pool of the game manager's money template and lives under its loose-object
// parent; it is tagged "AirMoney" while it flies and "GroundMoney" once it has landed and can be collected. The
// scene's FloorMoney, when it has one, keeps every pile (and joins new money into lying piles where the floor is
// crowded).
#include <functional>

#include "platform/Math.h"

namespace platform {
class SceneObject;
}

namespace MoneyPiles {

/// Flight of a dropped pile: seconds of game time and arc height (world units).
inline constexpr float FlightSeconds = 0.3f;
inline constexpr float ArcHeight = 2.f;

/// Drops `amount` gold as `count` piles (each the integer share, the last also the remainder; nothing when
/// `count` is 0 or less). Each starts 1 unit above `dropper` with its animator off and flies along a ball path to
/// the spot `landingSpot` gives it (asked once per pile, after the pile is placed). On landing its "Money" animation
/// plays from a random phase. A share that joins a lying pile flies to that pile and vanishes into it. The floor's
/// record is saved once (within the caller's transaction, if one is open). Throws platform::ContentError when the
/// scene has no GameManager or no money template.
void Drop(const platform::SceneObject& dropper, int amount, int count, const std::function<platform::Vec3()>& landingSpot);

/// A pile from the pool at `position` (no trail streak from where it was, one layer tall), worth `price`, still
/// "AirMoney" with its animator off. Throws as Drop does.
platform::SceneObject& Spawn(platform::Vec3 position, int price);
/// The pile lies on the floor: its "Money" animation plays from a random phase and it is tagged "GroundMoney".
void Land(platform::SceneObject& pile);

}  // namespace MoneyPiles
