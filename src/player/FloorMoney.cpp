/*
 * Tracks the gold in every laid pile from the moment it is dropped until its coin is paid. Lay
 * opens an entry in entries_ under a new ticket. Merge folds one entry into another, Lift marks an
 * entry as picked up, and Pay deletes it while adding the gold to the balance. Start rebuilds the
 * entries from the stored record, and Save writes them back through Data. JoinTarget uses
 * ChooseJoinPile to decide whether new money should fly to a pile already there.
 */
#include "player/FloorMoney.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/RecordFields.h"
#include "platform/Engine.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "player/MoneyPiles.h"
#include "player/Price.h"

using platform::SceneObject;
using platform::Vec3;

int ChooseJoinPile(std::span<const FloorPile> lying, Vec3 dropper, Vec3 spot, int price, float scope, int crowded) {
  int around = 0;
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < lying.size(); ++i) {
    const FloorPile& pile = lying[i];
    // The square is centred on the dropper, while nearness is measured below from the landing
    // spot; height plays no part in either.
    if (std::abs(pile.spot.x - dropper.x) > scope || std::abs(pile.spot.z - dropper.z) > scope) continue;
    // Counted before the price check, so a pile too full to take the money still makes the floor
    // crowded.
    ++around;
    // The subtraction cannot overflow as the sum could: a pile worth 2147483600 has room for 47,
    // so a price of 100 passes it by.
    if (price > std::numeric_limits<std::int32_t>::max() - pile.price) continue;
    const float dx = pile.spot.x - spot.x, dz = pile.spot.z - spot.z;
    const float distance = dx * dx + dz * dz;
    // The strict comparison keeps the first listed of equals. Money still flying to a pile shares
    // its spot but was laid later, so the pile itself wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = int(i);
    }
  }
  return around >= crowded ? best : -1;
}

void FloorMoney::Start() {
  FloorMoneyData saved;
  if (!LoadStoredRecord(engine().saveStore(), Key::FloorMoney, saved)) return;
  // The piles the last run had picked up but not yet paid lie again too. Money that was flying to a pile it joins
  // (saved at the same spot) lies in that pile.
  std::vector<FloorPile> piles;
  for (const FloorPile& pile : saved.piles) {
    // Exact comparison is enough: joining money is laid with the target's own spot, so both are
    // rounded and read back alike.
    auto same = std::find_if(piles.begin(), piles.end(), [&pile](const FloorPile& p) { return p.spot == pile.spot; });
    if (same == piles.end() || pile.price > std::numeric_limits<std::int32_t>::max() - same->price) {
      piles.push_back(pile);
      continue;
    }
    same->price += pile.price;
    // Widened to 64 bits before adding, then capped, because the layer count may saturate while
    // the worth must stay exact.
    same->stack = int(std::min<std::int64_t>(std::int64_t(same->stack) + pile.stack, std::numeric_limits<std::int32_t>::max()));
  }
  for (const FloorPile& pile : piles) Restore(pile);
}

void FloorMoney::Restore(const FloorPile& pile) {
  SceneObject& object = MoneyPiles::Spawn(pile.spot, pile.price);
  Lay(object, pile.spot);
  // Lay opens the entry with a stack of 1, so the saved count has to be put in afterwards.
  Find(object)->pile.stack = pile.stack;
  MoneyPiles::Land(object);
  ShowStack(object, pile.stack);
}

// A pile still in flight counts too, since only the pickup mark and the object's active state are
// tested.
bool FloorMoney::Lying(const Entry& entry) const {
  return !entry.lifted && entry.object && entry.object->activeInHierarchy();
}

// The pointer goes into entries_, so it holds only until an entry is added or erased.
FloorMoney::Entry* FloorMoney::Find(const SceneObject& pile) {
  for (Entry& entry : entries_)
    if (!entry.lifted && entry.object.get() == &pile) return &entry;
  return nullptr;
}

const FloorMoney::Entry* FloorMoney::Find(const SceneObject& pile) const {
  return const_cast<FloorMoney*>(this)->Find(pile);
}

// Picked-up entries stay even though they have no object, because their gold is still owed.
void FloorMoney::Prune() {
  std::erase_if(entries_, [this](const Entry& entry) { return !entry.lifted && !Lying(entry); });
}

SceneObject* FloorMoney::JoinTarget(Vec3 dropper, Vec3 spot, int price) {
  Prune();
  std::vector<FloorPile> lying;
  std::vector<SceneObject*> objects;
  lying.reserve(entries_.size());
  // Filled in step with lying, so the index ChooseJoinPile returns also selects the scene object.
  objects.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    if (entry.lifted) continue;
    lying.push_back(entry.pile);
    objects.push_back(entry.object.get());
  }
  const int chosen = ChooseJoinPile(lying, dropper, spot, price, Config::CustomerDropMoneyScope, CrowdedPiles);
  return chosen < 0 ? nullptr : objects[size_t(chosen)];
}

void FloorMoney::Lay(SceneObject& pile, Vec3 spot) {
  // A pile the pool hands out again may still be listed from a life that ended without Lift.
  std::erase_if(entries_, [&pile](const Entry& entry) { return !entry.lifted && entry.object.get() == &pile; });
  // The worth is copied into the entry here, so the pile's Price must be set before this call.
  const Price* worth = pile.GetComponent<Price>();
  entries_.push_back({nextTicket_++, platform::Ref<SceneObject>(&pile), {spot, worth ? worth->price : 0, 1}, false});
}

Vec3 FloorMoney::SpotOf(const SceneObject& pile) const {
  const Entry* entry = Find(pile);
  return entry ? entry->pile.spot : pile.transform().position();
}

bool FloorMoney::Merge(SceneObject& joiner, SceneObject& target) {
  Entry* into = Find(target);
  Entry* from = Find(joiner);
  if (!into || !from || into == from || !Lying(*into)) return false;
  if (from->pile.price > std::numeric_limits<std::int32_t>::max() - into->pile.price) return false;
  into->pile.price += from->pile.price;
  into->pile.stack = int(std::min<std::int64_t>(std::int64_t(into->pile.stack) + from->pile.stack,
                                                std::numeric_limits<std::int32_t>::max()));
  // The pickup reads its amount from Price, so it has to match the entry's new sum.
  if (Price* worth = target.GetComponent<Price>()) worth->price = into->pile.price;
  // The joiner outlives the merge until it returns to the pool; at 0 its gold cannot count twice.
  if (Price* worth = joiner.GetComponent<Price>()) worth->price = 0;
  // Copied out first, because erasing shifts the entries that from points into.
  const int gone = from->ticket;
  std::erase_if(entries_, [gone](const Entry& entry) { return entry.ticket == gone; });
  return true;
}

// Nothing is saved here: Data lists a lifted entry just as it did a lying one, so the record is
// unchanged.
int FloorMoney::Lift(SceneObject& pile) {
  Entry* entry = Find(pile);
  if (!entry) return 0;
  entry->lifted = true;
  entry->object.Reset(nullptr);
  return entry->ticket;
}

void FloorMoney::Pay(int ticket, int price) {
  // Opened before both changes, so that the shortened record and the larger balance are committed
  // together.
  platform::SaveStore::Transaction landed(engine().saveStore());
  if (ticket != 0) {
    std::erase_if(entries_, [ticket](const Entry& entry) { return entry.ticket == ticket; });
    Save();
  }
  GameManager::Require().AddGoldCoinNum(price);
  landed.Commit();
}

void FloorMoney::Save() {
  Prune();
  engine().saveStore().SaveRecord(Key::FloorMoney, Data().ToJson());
}

int FloorMoney::StackOf(const SceneObject& pile) const {
  const Entry* entry = Find(pile);
  return entry ? entry->pile.stack : 1;
}

FloorMoneyData FloorMoney::Data() const {
  FloorMoneyData data;
  data.piles.reserve(entries_.size());
  for (const Entry& entry : entries_)
    if (entry.lifted || Lying(entry)) data.piles.push_back(entry.pile);
  return data;
}

int FloorMoney::LyingCount() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [this](const Entry& e) { return Lying(e); }));
}

std::int64_t FloorMoney::LyingGold() const {
  std::int64_t gold = 0;
  for (const Entry& entry : entries_)
    if (Lying(entry)) gold += entry.pile.price;
  return gold;
}

void FloorMoney::ShowStack(SceneObject& pile, int stack) {
  // A stack of 3 gives a height of 1 + 0.5 * 2 = 2; a stack of 9 is shown as 5 layers, height 3.
  const int shown = std::clamp(stack, 1, StackShown);
  pile.transform().SetLocalScale(Vec3(1.f, 1.f + LayerHeight * float(shown - 1), 1.f));
}
