/*
 * Keeps the bought level of each upgrade row, sells the next one and applies the factors to the
 * player, the waiters and the customer interval. Awake loads the saved levels, Start connects the
 * dialog and applies them, and BuyUpgrade applies them again and refills the dialog after a sale.
 * The levels run parallel to upgradeData->rows and are read with the same index, so both lists
 * must stay equally long.
 */
#include "progress/UpgradeManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/OfferRow.h"
#include "core/RecordFields.h"
#include "customers/CustomerCreateManager.h"
#include "engagement/RewardGold.h"
#include "platform/Engine.h"
#include "platform/Require.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "settings/AudioManager.h"
#include "staff/WaiterManager.h"

using platform::SceneObject;

namespace {

const std::string kRecord = "UpgradeData";

CustomerCreateManager* FindCustomerManager(const platform::Scene& scene) {
  for (const auto& root : scene.roots())
    if (auto* manager = root->GetComponentInChildren<CustomerCreateManager>(true)) return manager;
  return nullptr;
}

// ApplyUpgrades pairs these agents with their base speeds by position, so the order of the
// children matters.
std::vector<platform::NavAgent*> WaiterAgents() {
  std::vector<platform::NavAgent*> agents;
  if (const WaiterManager* waiters = WaiterManager::Instance(); waiters && waiters->waiters)
    for (const auto& waiter : waiters->waiters->children())
      if (auto* agent = waiter->GetComponent<platform::NavAgent>()) agents.push_back(agent);
  return agents;
}

}  // namespace

void UpgradeManager::Awake() {
  Singleton<UpgradeManager>::Awake();
  if (Instance() != this) return;
  const size_t rows = upgradeData ? upgradeData->rows.size() : 0;
  // Gives each row an entry at level 0 before any record is loaded. The check handed to the loader
  // names a record that does not fit the rows, whose levels could otherwise index past the price
  // and factor lists.
  levels.levels.assign(rows, 0);
  if (upgradeData)
    LoadStoredRecord(engine().saveStore(), kRecord, levels,
                     [this](const UpgradeLevels& stored) { return stored.MismatchWith(*upgradeData); });
}

void UpgradeManager::Start() {
  if (Dialog* dialog = FindDialog(gameObject(), "UpgradeDialog")) {
    listContent_.Reset(dialog->gameObject().Find("Content/ListContent"));
    // Refilling on this signal brings the rows up to date with the gold and levels of that moment.
    dialog->filling.Connect(*this, [this] { InitUpgradeDialogData(); });
  }
  ApplyUpgrades();
}

const UpgradeRow* UpgradeManager::Row(UpgradeKind kind) const {
  if (!upgradeData) return nullptr;
  for (const UpgradeRow& row : upgradeData->rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

int UpgradeManager::LevelOf(UpgradeKind kind) const {
  if (!upgradeData) return 0;
  // The level is taken from the position of the matching row, not from the number of the kind, so
  // the lookup works for any row order.
  for (size_t i = 0; i < upgradeData->rows.size(); ++i)
    if (upgradeData->rows[i].kind == kind) return levels.levels[i];
  return 0;
}

bool UpgradeManager::AllBought() const {
  // Without upgrade data there is nothing left to sell.
  if (!upgradeData) return true;
  for (size_t i = 0; i < upgradeData->rows.size(); ++i)
    if (levels.levels[i] < upgradeData->rows[i].Levels()) return false;
  return true;
}

// The base values are what the content gave, read once: the factors apply to them, never to each other.
void UpgradeManager::ApplyUpgrades() {
  Player* player = Player::Instance();
  CustomerCreateManager* customers = gameObject().scene() ? FindCustomerManager(*gameObject().scene()) : nullptr;
  const std::vector<platform::NavAgent*> agents = WaiterAgents();
  // The first call fixes the bases for good, so the player, the customer manager and the waiters
  // have to exist by then. With a base of 7.5, a factor of 1.2 gives 9 and a later 1.4 gives 10.5;
  // multiplying the current value instead would give 12.6.
  if (!basesKnown_) {
    basesKnown_ = true;
    basePlayerSpeed_ = player ? player->playerSpeed : 0.f;
    baseCustomerInterval_ = customers ? customers->createCustomerTime : 0.f;
    for (const platform::NavAgent* agent : agents) baseWaiterSpeeds_.push_back(agent->speed);
  }
  auto factor = [this](UpgradeKind kind) {
    const UpgradeRow* row = Row(kind);
    // A missing row leaves the base value as it is.
    return row ? row->FactorAt(LevelOf(kind)) : 1.f;
  };
  if (player) player->playerSpeed = basePlayerSpeed_ * factor(UpgradeKind::PlayerSpeed);
  if (customers) customers->createCustomerTime = baseCustomerInterval_ * factor(UpgradeKind::CustomerInterval);
  // Agents beyond those counted in the first call have no base and keep their speed.
  for (size_t i = 0; i < agents.size() && i < baseWaiterSpeeds_.size(); ++i)
    agents[i]->SetSpeed(baseWaiterSpeeds_[i] * factor(UpgradeKind::WaiterSpeed));
}

bool UpgradeManager::BuyUpgrade(int row) {
  if (!upgradeData || row < 0 || size_t(row) >= upgradeData->rows.size()) return false;
  const UpgradeRow& upgrade = upgradeData->rows[size_t(row)];
  int& level = levels.levels[size_t(row)];
  // The level is both the number bought and the index of the next price: at level 0 the price is
  // prices[0], and at the last level there is no further entry to read.
  if (level >= upgrade.Levels()) return false;
  // Raising and saving the level are passed into SpendGold instead of following it, which ties the
  // new level to the payment.
  const bool bought = GameManager::Require().SpendGold(upgrade.prices[size_t(level)], [&] {
    ++level;
    engine().saveStore().SaveRecord(kRecord, levels.ToJson());
  });
  if (!bought) return false;
  ApplyUpgrades();
  InitUpgradeDialogData();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUnlockAudio();
  // The dialog may hold fewer rows than the data. Two yoyo loops grow the row to 1.08 and bring it
  // back, 0.24 s in all.
  if (listContent_ && row < listContent_->childCount())
    platform::Tweens::Scale(listContent_->GetChild(row)->transform(), platform::Vec3(1.08f), 0.12f)
        .SetLoops(2, platform::LoopType::Yoyo);
  return true;
}

void UpgradeManager::InitUpgradeDialogData() {
  if (!listContent_ || !upgradeData) return;
  const int gold = GameManager::Require().GoldCoinNum();
  // The smaller count limits the loop, so neither a spare dialog row nor a spare data row is
  // indexed.
  const int rows = std::min(listContent_->childCount(), int(upgradeData->rows.size()));
  for (int i = 0; i < rows; ++i) FillRow(*listContent_->GetChild(i), i, gold);
}

void UpgradeManager::FillRow(SceneObject& row, int index, int gold) {
  const UpgradeRow& upgrade = upgradeData->rows[size_t(index)];
  const int level = levels.levels[size_t(index)];
  platform::RequireComponent<platform::Image>(platform::RequireChild(row, "IconBg/Icon")).sprite = upgrade.icon;
  platform::RequireComponent<platform::LocalizedText>(platform::RequireChild(row, "Title")).SetTerm(upgrade.title);
  platform::RequireComponent<platform::Text>(platform::RequireChild(row, "Level")).text =
      std::to_string(level) + "/" + std::to_string(upgrade.Levels());
  const bool maxed = level >= upgrade.Levels();
  ShowOfferBought(row, maxed);
  // A fully bought row has to stop here, because prices[level] would lie past the end.
  if (maxed) return;
  // The callbacks run later, so they hold a checked Ref and the index instead of references to
  // this call's locals.
  platform::Ref<UpgradeManager> self(this);
  InitOfferPrice(
      row, upgrade.prices[size_t(level)], gold,
      [self, index] {
        if (self) self->BuyUpgrade(index);
      },
      [self] {
        if (self) LookAdsForGold(*self);
      });
}
