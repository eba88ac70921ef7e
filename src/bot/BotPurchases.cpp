/*
 * Picks the cheapest thing sold through a dialog and buys it by walking and tapping. Cheapest
 * reads the managers' data into an Offer, which names a pad and a row; Pursue walks the shop
 * keeper onto that pad and waits there; Handle deals with the dialog once it is open, tapping the
 * row's button or else the close button. Neither of them records a purchase: Bought reads the
 * managers again, and that answer ends the errand. Pursue and Handle share standingSince_, the
 * time the wait on the pad began.
 */
#include "bot/BotPurchases.h"

#include <cmath>

#include "bot/BotSteering.h"
#include "bot/BotTriggers.h"
#include "bot/TapButton.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "staff/ServiceDeskController.h"
#include "staff/WaiterManager.h"
#include "ui/UiManager.h"
#include "progress/UpgradeConsole.h"
#include "progress/UpgradeManager.h"
#include "warehouse/WarehouseConsole.h"
#include "warehouse/WarehouseManager.h"

using platform::SceneObject;
using platform::Vec3;
using Desk = BotPurchases::Offer::Desk;

namespace {

/// The first active object of the scene with a component T, or nullptr.
template <class T>
SceneObject* FindPad(platform::Scene& scene) {
  SceneObject* pad = nullptr;
  scene.ForEachActiveComponent([&](platform::Component& c) {
    // The walk goes on after a match, so the test on pad is what keeps the first one.
    if (!pad && platform::ComponentCast<T>(&c)) pad = &c.gameObject();
  });
  return pad;
}

// The comparison is strict, so at equal prices the earlier candidate stays: a waiter wins over a
// product kind, and a lower row over a higher one.
void KeepCheaper(std::optional<BotPurchases::Offer>& best, BotPurchases::Offer offer) {
  if (!best || offer.price < best->price) best = std::move(offer);
}

/// The first catalogue entry of `kind`, or nullptr. The bot runs outside the frame, where a failed lookup would end
/// the run, and a kind the catalogue does not list offers nothing to buy.
const CommodityData* Listed(const WarehouseManager& warehouse, CommodityType kind) {
  for (const CommodityData& entry : warehouse.WareHouseData().commodityData)
    if (entry.type == kind) return &entry;
  return nullptr;
}

/// The dialog's panel has finished opening: a tap now lands on what is drawn.
}  // namespace

void BotPurchases::FindPads() const {
  platform::Scene* scene = engine_.activeScene();
  // While the desk or the console is missing, each call searches again, which picks up a pad that
  // becomes active later in the same scene.
  if (scene == padsScene_ && desk_ && console_) return;
  padsScene_ = scene;
  desk_.Reset(scene ? FindPad<ServiceDeskController>(*scene) : nullptr);
  console_.Reset(scene ? FindPad<WarehouseConsole>(*scene) : nullptr);
  upgrades_.Reset(scene ? FindPad<UpgradeConsole>(*scene) : nullptr);
}

std::optional<BotPurchases::Offer> BotPurchases::Cheapest(bool upgrades) const {
  FindPads();
  std::optional<Offer> best;
  if (const WaiterManager* waiters = WaiterManager::Instance())
    if (SceneObject* desk = desk_.get()) {
      const auto& roster = waiters->mWaiterData.data;
      for (size_t i = 0; i < roster.size(); ++i)
        if (!roster[i].unlock)
          KeepCheaper(best, {Desk::ServiceDesk, roster[i].recruitmentCost, int(i), platform::Ref<SceneObject>(desk)});
    }
  if (WarehouseManager* warehouse = WarehouseManager::Instance())
    if (SceneObject* console = console_.get()) {
      // The row is an index into the console's own list, not into the catalogue, because Bought
      // looks it up there and Handle uses it as the child index in the dialog.
      const auto& kinds = console->GetComponent<WarehouseConsole>()->commodity;
      for (size_t i = 0; i < kinds.size(); ++i) {
        const CommodityData* data = Listed(*warehouse, kinds[i]);
        if (data && !data->unlock)
          KeepCheaper(best, {Desk::Warehouse, data->price, int(i), platform::Ref<SceneObject>(console)});
      }
    }
  // Upgrades compete only among themselves, once no waiter or kind is left to offer: a waiter at
  // 500 is returned even if an upgrade costs 50.
  if (best || !upgrades) return best;
  if (const UpgradeManager* manager = UpgradeManager::Instance(); manager && manager->upgradeData)
    if (SceneObject* console = upgrades_.get())
      for (size_t i = 0; i < manager->upgradeData->rows.size(); ++i) {
        const UpgradeRow& row = manager->upgradeData->rows[i];
        const int level = manager->levels.levels[i];
        // The level counts what is already bought, so it is also the index of the next price: at
        // level 2 of 5 the offer costs prices[2], and at level 5 nothing is left. The offer keeps
        // the level so that Bought can see it rise.
        if (level < row.Levels())
          KeepCheaper(best, {Desk::Upgrades, row.prices[size_t(level)], int(i), platform::Ref<SceneObject>(console), level});
      }
  return best;
}

// Counts over the whole roster and catalogue, whether or not a pad was found to sell them. Upgrade
// levels are left out, and an absent manager adds nothing.
int BotPurchases::Unbought() const {
  int n = 0;
  if (const WaiterManager* waiters = WaiterManager::Instance())
    for (const WaiterDetails& w : waiters->mWaiterData.data) n += !w.unlock;
  if (const WarehouseManager* warehouse = WarehouseManager::Instance())
    for (const CommodityData& c : warehouse->WareHouseData().commodityData) n += !c.unlock;
  return n;
}

// Also true when the offer can no longer be looked up, because its manager is gone, its row is out
// of range or its kind is not listed; Pursue then stops instead of chasing it. An upgrade offered
// at level 2 counts as bought from level 3 on.
bool BotPurchases::Bought(const Offer& offer) const {
  if (offer.dialog == Desk::Upgrades) {
    const UpgradeManager* manager = UpgradeManager::Instance();
    return !manager || size_t(offer.row) >= manager->levels.levels.size() ||
           manager->levels.levels[size_t(offer.row)] > offer.level;
  }
  if (offer.dialog == Desk::ServiceDesk) {
    const WaiterManager* waiters = WaiterManager::Instance();
    return !waiters || size_t(offer.row) >= waiters->mWaiterData.data.size() ||
           waiters->mWaiterData.data[size_t(offer.row)].unlock;
  }
  WarehouseManager* warehouse = WarehouseManager::Instance();
  const auto* console = offer.pad ? offer.pad->GetComponent<WarehouseConsole>() : nullptr;
  if (!warehouse || !console || size_t(offer.row) >= console->commodity.size()) return true;
  const CommodityData* data = Listed(*warehouse, console->commodity[size_t(offer.row)]);
  return !data || data->unlock;
}

// --- The dialogs ------------------------------------------------------------------------------------------------

SceneObject* BotPurchases::OpenDialog(Desk& which) const {
  // `which` is written only together with a non-null result, so test the result before reading it.
  const UiManager* ui = UiManager::Instance();
  if (!ui) return nullptr;
  if (SceneObject* desk = ui->ServiceDeskDialog(); desk && desk->activeInHierarchy()) {
    which = Desk::ServiceDesk;
    return desk;
  }
  if (SceneObject* warehouse = ui->WarehouseDialog(); warehouse && warehouse->activeInHierarchy()) {
    which = Desk::Warehouse;
    return warehouse;
  }
  if (SceneObject* upgrades = ui->DialogObject("UpgradeDialog"); upgrades && upgrades->activeInHierarchy()) {
    which = Desk::Upgrades;
    return upgrades;
  }
  return nullptr;
}

// True means that a presentation or a purchase dialog has the frame. A null `wanted` buys nothing
// and just closes whichever of these dialogs is open.
bool BotPurchases::Handle(const Offer* wanted) {
  const Player* player = Player::Instance();
  if (player && !player->IsCanMove()) return true;  // a presentation runs
  Desk which{};
  SceneObject* dialog = OpenDialog(which);
  if (!dialog) return false;
  steering_.Stop();
  // The wait on the pad starts afresh after the dialog; with the old time kept, Pursue could find
  // its patience already spent as soon as the dialog closed.
  standingSince_ = -1.0;
  if (!DialogFullyOpen(*dialog)) return true;  // opening, or closing after a tap
  platform::Button* buy = nullptr;
  // Once the purchase has gone through, Bought turns true, `buy` stays null and the call falls
  // through to the close button. A dialog of another desk is closed the same way.
  if (wanted && wanted->dialog == which && !Bought(*wanted))
    if (SceneObject* rows = dialog->Find("Content/ListContent"); rows && wanted->row < rows->childCount())
      buy = ButtonAt(*rows->GetChild(wanted->row), "Hire/Upgrade");
  if (buy && TapButton(engine_, *buy)) return true;
  if (platform::Button* close = ButtonAt(*dialog, "Content/Close")) TapButton(engine_, *close);
  return true;
}

// False ends the errand: the offer is bought, or the pad, its trigger or the player is missing.
// Otherwise each call takes one step and returns true, even while only waiting.
bool BotPurchases::Pursue(const Offer& offer) {
  if (Bought(offer) || !offer.pad) return false;
  const platform::Collider* trigger = FirstTrigger(*offer.pad);
  const Player* player = Player::Instance();
  if (!trigger || !player) return false;
  const Vec3 feet = player->transform().position();
  const Vec3 centre = TriggerCentre(*trigger, feet.y);
  const bool inside = StandsIn(feet, *trigger);
  // The flag drops once the feet are outside, yet this call still walks outward; the next one
  // turns back towards the centre.
  if (stepOff_) {
    // The dialog opens on stepping on: off the pad, away from its middle, then back.
    if (!inside) stepOff_ = false;
    Vec3 away = feet - centre;
    away.y = 0.f;
    // At the very centre there is no direction to leave in, and normalizing a zero vector would
    // give NaNs, so a fixed direction stands in. From feet at (11, 0, 5) and a centre at (10, 0,
    // 5), the target is (13, 0, 5).
    if (glm::length(away) < 0.1f) away = {0.f, 0.f, -1.f};
    steering_.WalkTo(centre + glm::normalize(away) * 3.f, 0.3f);
    return true;
  }
  if (!inside) {
    standingSince_ = -1.0;
    steering_.WalkTo(centre, 0.2f);
    return true;
  }
  steering_.Stop();
  if (standingSince_ < 0.0) standingSince_ = Now();
  // Handle clears standingSince_ whenever it finds a dialog open, so running out of patience means
  // none appeared during this wait, and only a new step onto the pad can bring one.
  if (Now() - standingSince_ > DialogPatience) {
    stepOff_ = true;
    standingSince_ = -1.0;
  }
  return true;
}

double BotPurchases::Now() const { return engine_.time.time; }
