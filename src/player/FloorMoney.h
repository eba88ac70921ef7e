#pragma once
// Keeps the money on the store's floor: every pile dropped (still flying or landed) until the shop keeper has picked
// it up and its coin has reached the balance. Its record ("FloorMoney", FloorMoneyData) is written with the change
// that moved the money (the sale's own transaction, the coin's gold), so a game that ends in any way, a kill
// included, finds each pile again at the next start where it lay, with its worth, and never pays one twice.
//
// Crowded floor: once the square around a dropper (half-width Config::CustomerDropMoneyScope, where its money
// lands) holds CrowdedPiles lying piles, new money flies to the lying pile nearest to where it would land and joins
// it there: the worth adds up exactly and the pile grows taller, up to StackShown layers. (Should that pile be
// picked up meanwhile, the new money lies there on its own.) An idle store then holds a bounded number of piles
// however long it runs, and a returning player collects everything in fewer, taller piles.
//
// Without this component (scenes built in code) piles are dropped and collected as before, and nothing is kept.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "player/FloorMoneyData.h"

namespace platform {
class SceneObject;
}

/// The index in `lying` of the pile that new money landing at `spot`, dropped at `dropper`, joins; -1 when the square
/// of half-width `scope` around `dropper` holds fewer than `crowded` of them (or none that can take `price` more
/// without passing 2^31-1). Of equally near piles the first listed.
int ChooseJoinPile(std::span<const FloorPile> lying, platform::Vec3 dropper, platform::Vec3 spot, int price,
                   float scope, int crowded);

class FloorMoney : public Singleton<FloorMoney> {
 public:
  /// Lying piles in a dropper's square from which new money joins one of them ("more than a few").
  static constexpr int CrowdedPiles = 8;
  /// Layers a joined pile shows at most, and the height each further layer adds (a share of the pile's own).
  static constexpr int StackShown = 5;
  static constexpr float LayerHeight = 0.5f;

  /// Lays the piles of the saved record back where they lay, landed (after the game manager has its templates).
  void Start() override;

  /// The lying pile that money dropped at `dropper`, landing at `spot`, should join; nullptr when the floor there is
  /// not crowded.
  platform::SceneObject* JoinTarget(platform::Vec3 dropper, platform::Vec3 spot, int price);
  /// A new pile (its Price set) that lies, or will once it lands, at `spot`.
  void Lay(platform::SceneObject& pile, platform::Vec3 spot);
  /// Where a laid pile lies (its own position when it was not laid here).
  platform::Vec3 SpotOf(const platform::SceneObject& pile) const;
  /// `joiner` has landed on `target` (both laid here and lying): its worth (its Price falls to 0) and layers go
  /// into `target`, which is saved with the next change. False, and nothing changes, when `target` has left the floor or could not hold
  /// the sum in 32 bits.
  bool Merge(platform::SceneObject& joiner, platform::SceneObject& target);
  /// The shop keeper picked `pile` up: it is no longer on the floor, but its gold stays listed (at its spot) until
  /// Pay. Returns the ticket for Pay; 0 when the pile was not laid here.
  int Lift(platform::SceneObject& pile);
  /// The coin of ticket `ticket` reached the balance: `price` is added to the balance and the pile forgotten, in one
  /// transaction. A ticket of 0 only adds the gold.
  void Pay(int ticket, int price);
  /// Writes the record (joining the caller's open transaction, if any).
  void Save();

  /// Layers of `pile` (1 for a pile never joined or not laid here).
  int StackOf(const platform::SceneObject& pile) const;
  /// What the record holds now: lying piles and those picked up whose coin has not landed.
  FloorMoneyData Data() const;
  /// Lying piles (flying to the floor or landed), and the gold in them.
  int LyingCount() const;
  std::int64_t LyingGold() const;

  /// Shows `pile` `stack` layers tall (capped at StackShown).
  static void ShowStack(platform::SceneObject& pile, int stack);

 private:
  struct Entry {
    int ticket = 0;
    platform::Ref<platform::SceneObject> object;  ///< empty once lifted
    FloorPile pile;
    bool lifted = false;
  };
  bool Lying(const Entry& entry) const;
  Entry* Find(const platform::SceneObject& pile);
  const Entry* Find(const platform::SceneObject& pile) const;
  /// Forgets the piles that left the floor without being picked up (returned to the pool by other code).
  void Prune();
  void Restore(const FloorPile& pile);

  std::vector<Entry> entries_;
  int nextTicket_ = 1;
};
