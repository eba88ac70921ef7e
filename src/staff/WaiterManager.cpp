/*
 * Carries a hire from the stored roster to the new waiter's first customers. The roster's index is
 * shared: entry i, waiter object i and dialog row i belong together, so their orders must match.
 * Awake loads the roster; Start shows the hired waiters and has the rows refilled on each filling
 * signal of the dialog. A tap on a row leads to HireWaiter, which pays and saves before ShowWaiter
 * starts a chain of delays that reveals the waiter and calls AssignCustomers.
 */
#include "staff/WaiterManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseUtils.h"
#include "core/Dialog.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/RecordFields.h"
#include "customers/Customer.h"
#include "engagement/RewardGold.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Require.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "settings/AudioManager.h"
#include "staff/Waiter.h"
#include "store/CounterController.h"
#include "core/OfferRow.h"

using platform::ContentError;
using platform::Ref;
using platform::SceneObject;

namespace {

void SetText(SceneObject& row, const char* path, const std::string& text) {
  platform::RequireComponent<platform::Text>(platform::RequireChild(row, path)).text = text;
}

void SetPlayerCanMove(bool canMove) {
  if (Player* player = Player::Instance()) player->SetIsCanMove(canMove);
}

void SetShowcaseCameraActive(bool active) {
  if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->commodityCounterCamera)
    cameras->commodityCounterCamera->SetActive(active);
}

}  // namespace

// --- The roster -------------------------------------------------------------------------------------------------

void WaiterManager::Awake() {
  Singleton<WaiterManager>::Awake();
  // A second manager in the scene stops here, so its own roster stays empty.
  if (Instance() != this) return;
  LoadWaiterData();
}

void WaiterManager::Start() {
  if (Dialog* dialog = FindDialog(gameObject(), "ServiceDeskDialog")) {
    listContent.Reset(dialog->gameObject().Find("Content/ListContent"));
    // Filled on each signal rather than once, because the balance and the hired flags change
    // between openings.
    dialog->filling.Connect(*this, [this] { InitWaiterDialogData(); });
  }
  InitWaiter();
}

void WaiterManager::LoadWaiterData() {
  mWaiterData = waiterData ? *waiterData : WaiterData{};
  // A copy, because mWaiterData is also the destination of the load: the stored entry count must
  // be compared with the content's, not with what was just read.
  const WaiterData roster = mWaiterData;
  LoadStoredRecord(engine().saveStore(), Key::WaiterData, mWaiterData,
                   [&](const WaiterData& stored) { return stored.MismatchWith(roster); });
}

void WaiterManager::SaveWaiterData() { engine().saveStore().SaveRecord(Key::WaiterData, mWaiterData.ToJson()); }

void WaiterManager::InitWaiter() {
  platform::Log::Line("显示服务员");
  if (!waiters) throw ContentError("WaiterManager " + gameObject().Path() + " names no waiters");
  const size_t count = mWaiterData.data.size();
  // Checked before the loop, so a short list changes no waiter. Surplus children are allowed: with
  // 5 children for a roster of 3, children 3 and 4 keep the activity they had.
  if (waiters->children().size() < count)
    throw ContentError(waiters->Path() + " has " + std::to_string(waiters->children().size()) +
                       " waiters for a roster of " + std::to_string(count));
  for (size_t i = 0; i < count; ++i) waiters->children()[i]->SetActive(mWaiterData.data[i].unlock);
}

// --- The service desk dialog ------------------------------------------------------------------------------------

void WaiterManager::InitWaiterDialogData() {
  if (!listContent) throw ContentError("WaiterManager: the service desk dialog has no \"Content/ListContent\"");
  const size_t count = mWaiterData.data.size();
  if (listContent->children().size() < count)
    throw ContentError(listContent->Path() + " has " + std::to_string(listContent->children().size()) +
                       " rows for a roster of " + std::to_string(count));
  const int gold = GameManager::Require().GoldCoinNum();
  for (size_t i = 0; i < count; ++i) InitRow(*listContent->children()[i], mWaiterData.data[i], int(i), gold);
}

void WaiterManager::InitRow(SceneObject& row, WaiterDetails& entry, int index, int gold) {
  SetText(row, "Title", entry.name);
  platform::RequireComponent<platform::Image>(platform::RequireChild(row, "IconBg/Icon")).sprite =
      PortraitOf(entry.gender);
  ShowOfferBought(row, entry.unlock);
  if (entry.unlock) return;
  SetText(row, "Hire/LookAds/Text", "+$" + std::to_string(Config::LookAdsGetMoneyNum));
  // The handlers run long after this call, so they hold a Ref tested at the tap and the index
  // instead of `entry`. Looking the entry up again avoids a dangling reference if the roster was
  // replaced meanwhile.
  Ref<WaiterManager> self(this);
  InitOfferPrice(
      row, entry.recruitmentCost, gold,
      [self, index] {
        if (self && size_t(index) < self->mWaiterData.data.size())
          self->HireWaiter(self->mWaiterData.data[size_t(index)], index);
      },
      [self] {
        if (self) self->LookAds();
      });
}

const std::string& WaiterManager::PortraitOf(Gender gender) const {
  // The size is tested for the picked entry only, so one portrait is enough until a Female entry
  // is drawn.
  const size_t which = gender == Gender::Male ? 0 : 1;
  if (icons.size() <= which) throw ContentError("WaiterManager " + gameObject().Path() + " needs two portraits");
  return icons[which];
}

// --- Hiring -------------------------------------------------------------------------------------------------------

bool WaiterManager::HireWaiter(WaiterDetails& data, int position) {
  // `data` must be the element of mWaiterData.data at `position`, not a copy: the hired flag is
  // set through it, and SaveWaiterData writes out mWaiterData.
  GameManager& game = GameManager::Require();
  // The row was filled earlier: the balance may have fallen since (SpendGold refuses then), and a second tap may
  // come before it shows "Hired".
  if (data.unlock) return false;
  // Tested before any gold is spent, so an entry without a waiter object cannot be paid for.
  if (!waiters || position < 0 || size_t(position) >= waiters->children().size())
    throw ContentError("WaiterManager: no waiter object for roster entry " + std::to_string(position));
  const bool hired = game.SpendGold(data.recruitmentCost, [&] {
    data.unlock = true;
    SaveWaiterData();
  });
  if (!hired) return false;
  // The lower balance affects the other rows too: with 500 gold and two entries at 300, hiring one
  // leaves 200 and the other can no longer be bought.
  InitWaiterDialogData();
  GameEvents::Of(engine()).dialogUnwanted.Emit("ServiceDeskDialog");
  ShowWaiter(*waiters->children()[size_t(position)]);
  return true;
}

void WaiterManager::ShowWaiter(SceneObject& waiter) {
  if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->commodityCounterCamera)
    cameras->commodityCounterCamera->transform().SetPosition(waiter.transform().position() +
                                                             Config::CommodityCounterCameraOffset);
  // The Ref is tested again at the reveal. If the waiter is gone by then, only the reveal is
  // skipped; the chain still turns the camera back and frees the player.
  Ref<SceneObject> shown(&waiter);
  // Each delay starts inside the callback of the one before, so the constants are gaps, not times
  // counted from the hire: lengthening one shifts every later step.
  BaseUtils::DelayByScaleTween(*this, ShowCameraAfter, [this, shown] {
    SetPlayerCanMove(false);
    SetShowcaseCameraActive(true);
    BaseUtils::DelayByScaleTween(*this, ShowWaiterAfter, [this, shown] {
      if (shown) {
        // Activation comes first, because a first one runs the waiter's creation step, before
        // AssignCustomers asks it for its shop and queue.
        shown->SetActive(true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayUnlockAudio();
        AssignCustomers(*shown);
      }
      BaseUtils::DelayByScaleTween(*this, HideCameraAfter, [this] {
        SetShowcaseCameraActive(false);
        BaseUtils::DelayByScaleTween(*this, ReleasePlayerAfter, [] { SetPlayerCanMove(true); });
      });
    });
  });
}

// A customer who is checking a product it was thrown already has all it will get: only those still waiting are
// handed over, so that no customer receives a second product.
void WaiterManager::AssignCustomers(SceneObject& waiter) {
  Waiter& w = platform::RequireComponent<Waiter>(waiter);
  SceneObject* shop = w.Shop();
  if (!shop) return;
  // Collects the queues of active waiters, this one's included once it is shown, so a repeated
  // call does not add customers it already has.
  std::vector<const SceneObject*> queued;
  if (waiters)
    for (const auto& child : waiters->children())
      if (child->activeSelf())
        if (const Waiter* other = child->GetComponent<Waiter>())
          for (const auto& c : other->Customers()) queued.push_back(c.get());
  for (const auto& counter : platform::RequireChild(*shop, "Counters").children()) {
    const auto* controller = counter->GetComponent<CounterController>();
    if (!controller) continue;
    for (const auto& entry : controller->Location()) {
      const Customer* customer = entry.customer ? entry.customer->GetComponent<Customer>() : nullptr;
      if (!customer || customer->CommodityType() == CommodityType::NONE) continue;
      if (customer->CustomerStates() != CustomerStates::WaitingGoods) continue;
      if (std::ranges::find(queued, entry.customer.get()) != queued.end()) continue;
      w.Customers().push_back(entry.customer);
    }
  }
  // Scheduled even when nobody was appended; the Ref covers a waiter destroyed during the delay.
  Ref<Waiter> serving(&w);
  BaseUtils::DelayByScaleTween(*this, ServeAfter, [serving] {
    if (serving) serving->ServeCustomer();
  });
}

// --- The rewarded advertisement -----------------------------------------------------------------------------------

void WaiterManager::LookAds() { LookAdsForGold(*this); }

void WaiterManager::GetMoneyCallBack() { PayAdGold(); }
