/*
 * Drives a customer through its visit as a state machine. WalkTo sets a state together with a
 * destination, and Update polls the agent through ReachTargetPoint, which acts on the state once
 * the walk ends; the entrance trigger may act earlier. At the counter the polling changes nothing
 * more: the customer waits until CatchThrownGoods moves it on, ReceiveTheGoods runs the check, and
 * FinishCheck pays and sends it out. The reserved point is shared with the counter's controller
 * through its Location() map, so each way out after a reservation has to pass through FreePoint.
 */
#include "customers/Customer.h"

#include <string>
#include <vector>

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "customers/CustomerTally.h"
#include "customers/LocationData.h"
#include "customers/ThrowGoods.h"
#include "engagement/DailyTaskManager.h"
#include "platform/Animator.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Require.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "player/MoneyPiles.h"
#include "core/ObserverManager.h"
#include "store/CommodityCounter.h"
#include "store/CounterController.h"
#include "warehouse/WarehouseManager.h"

using platform::ContentError;
using platform::Ease;
using platform::SceneObject;
using platform::Vec3;
namespace Tweens = platform::Tweens;

using platform::RequireChild;

namespace {

platform::Image& RequireImage(const SceneObject& owner, const char* path) {
  return platform::RequireComponent<platform::Image>(RequireChild(owner, path));
}

/// Where a customer stands at a counter point: its "LightCircle".
Vec3 StandingSpot(const SceneObject& point) { return RequireChild(point, "LightCircle").transform().position(); }

CustomerTally& Tally() { return platform::Engine::Get().Service<CustomerTally>(); }

}  // namespace

// --- Lifecycle ----------------------------------------------------------------------------------------------------

void Customer::Awake() {
  ai.Reset(&platform::RequireComponent<platform::NavAgent>(gameObject()));
  // The Animator is the one part that may be absent: SetMove and SetBrowse check for it, while the
  // other lookups throw.
  anim.Reset(RequireChild(gameObject(), "Mode").GetComponent<platform::Animator>());
  canvas.Reset(&RequireChild(gameObject(), "Canvas"));
  need.Reset(&RequireChild(*canvas, "Need"));
  progress.Reset(&RequireImage(*canvas, "Progress"));
  icon.Reset(&RequireImage(*canvas, "Need/Icon"));
  ShowNeed(false);
  progress->gameObject().SetActive(false);
}

void Customer::Start() {
  // The handle is kept because ReceiveTheGoods pauses the pulse and FinishCheck restarts it.
  needTweener = Tweens::Scale(need->transform(), 1.2f, 1.5f).SetEase(Ease::OutBack).SetLoops(-1, platform::LoopType::Yoyo);
}

void Customer::Update() { ReachTargetPoint(); }

void Customer::LateUpdate() {
  if (!canvas || !CameraManager::IsInitialized()) return;
  if (SceneObject* camera = CameraManager::Instance()->mainCamera.get())
    canvasFacing.Face(canvas->transform(), camera->transform());
}

// The trigger and ReachTargetPoint can both report the same arrival. Whichever comes first changes
// the state, so the other no longer matches; crossing the trigger in states such as GoCounter or
// Leave does nothing.
void Customer::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Entrance")) return;
  if (states == ::CustomerStates::LeaveGoShopEntrance)
    LeaveShop();
  else if (states == ::CustomerStates::GoShopEntrance)
    CustomerArriveShopEntrance();
}

// --- Walking in ---------------------------------------------------------------------------------------------------

void Customer::PlaceAt(Vec3 position) {
  transform().SetPosition(position);
  if (ai) ai->Warp(position);
}

// A pooled customer still holds the shop and kind of its last visit, so they are overwritten here.
// The old `point` stays until CustomerArriveShopEntrance picks a new one; that does no harm, as
// ReachTargetPoint reads it only in GoCounter.
void Customer::StartGoEntrance(SceneObject& s, Vec3 entrancePos) {
  shop.Reset(&s);
  commodityType = ::CommodityType::NONE;
  waiters.Reset(s.Find("Waiters"));
  entrance = entrancePos;
  WalkTo(entrancePos, ::CustomerStates::GoShopEntrance);
}

void Customer::CustomerArriveShopEntrance() {
  if (!shop) return;
  std::vector<LocationData> free = ListFreeLocations(*shop);
  // The customer is already at the entrance, so it heads straight for the manager and skips
  // LeaveGoShopEntrance.
  if (free.empty()) {
    ++Tally().turnedAway;
    LeaveShop();
    return;
  }
  // The index relies on an exclusive upper bound: with 3 free points it is 0, 1 or 2.
  const LocationData& pick = free[size_t(engine().random.Range(0, int(free.size())))];
  point.Reset(pick.point);
  // Reserved before the walk, so that the next customer at the entrance cannot choose it.
  pick.controller->Location()[*pick.point].Reset(&gameObject());
  WalkTo(StandingSpot(*pick.point), ::CustomerStates::GoCounter);
}

void Customer::ReachTargetPoint() {
  if (!ai || !ai->reachedDestination()) {
    SetMove(true);
    return;
  }
  // This comes before the branches because those that start a new walk switch "Move" on again
  // through WalkTo; after them it would stop the animation of a customer that has just set off.
  SetMove(false);
  if (states == ::CustomerStates::Leave)
    ObjectPool::Instance().Unspawn(&gameObject());
  else if (states == ::CustomerStates::GoCounter && point && shop)
    ArrivalCounter(*point, *shop, entrance);
  // At a crowded door a customer stops among the others gathered there, maybe short of the entrance trigger; it
  // has reached the entrance all the same, or it would stand there for ever and block the door.
  else if (states == ::CustomerStates::GoShopEntrance)
    CustomerArriveShopEntrance();
  else if (states == ::CustomerStates::LeaveGoShopEntrance)
    LeaveShop();
}

// --- At the counter -----------------------------------------------------------------------------------------------

void Customer::ArrivalCounter(SceneObject& point2, SceneObject& shop2, Vec3 e) {
  point.Reset(&point2);
  shop.Reset(&shop2);
  entrance = e;
  waiters.Reset(shop2.Find("Waiters"));  // a fixed customer never passed StartGoEntrance
  // A fixed customer has not walked here through WalkTo, so its agent is given the standing spot
  // as destination now.
  ai->SetDestination(StandingSpot(point2));
  states = ::CustomerStates::WaitingGoods;
  TurnToCounter();
  ShowNeed(true);
  SetBrowse(true);
  SetMove(false);
  ChooseCommodity();
  if (commodityType == ::CommodityType::NONE) {
    // Nothing on offer: the customer gives its point back and goes.
    ++Tally().leftEmptyHanded;
    ShowNeed(false);
    SetBrowse(false);
    FreePoint();
    WalkTo(entrance, ::CustomerStates::LeaveGoShopEntrance);
    return;
  }
  icon->sprite = GameManager::Require().GetCommodityIconForCommodityType(commodityType);
  // Comes last because the listeners are called synchronously: the state, the point and the wanted
  // kind must be set by the time a waiter hears of the customer.
  AnnounceToWaiter();
}

void Customer::TurnToCounter() {
  const Vec3 mode = RequireChild(*point, "Mode").transform().position();
  const Vec3 own = transform().position();
  // The height difference is dropped so that the customer turns about the vertical axis only and
  // does not tilt.
  const Vec3 direction{mode.x - own.x, 0.f, mode.z - own.z};
  // The dot product is the squared distance, so the limit of 1e-8 means 0.0001 units; a direction
  // of nearly zero length gives no usable rotation.
  if (glm::dot(direction, direction) < 1e-8f) return;  // standing on it: any facing will do
  // The tween may end after the customer is gone; the Ref then tests false and the callback does
  // nothing.
  platform::Ref<Customer> self(this);
  Tweens::Rotate(transform(), platform::LookRotation(direction), TurnSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (self) self->SetMove(false);
      });
}

// Each active counter adds one entry, so a kind sold at two of three counters is chosen two times
// out of three. With no entry the kind becomes NONE, which ArrivalCounter takes as the sign to
// leave.
void Customer::ChooseCommodity() {
  std::vector<::CommodityType> offered;
  if (const SceneObject* commoditys = shop->Find("Commoditys"))
    for (const auto& child : commoditys->children())
      if (child->activeSelf())
        if (const auto* counter = child->GetComponent<CommodityCounter>()) offered.push_back(counter->commodityType);
  commodityType =
      offered.empty() ? ::CommodityType::NONE : offered[size_t(engine().random.Range(0, int(offered.size())))];
}

void Customer::AnnounceToWaiter() {
  SceneObject* waiter = GetWaiterForServeCustomerMin();
  // Without a waiter or a hub nobody is told, but the customer stays in WaitingGoods and can still
  // be served by whoever asks WaitsForGoods.
  if (!waiter || !ObserverManager::IsInitialized()) return;
  ObserverManager::Instance()->NotifyWaiterCustomerCome(*shop, *waiter, gameObject());
}

// Walks the children once and stops at the first empty queue. Queues of 2, 1 and 1 give the second
// child, since the strict comparison keeps the earlier of equals. When no child is both active and
// a CustomerObserver, `best` is still 0 and the first child is returned even if it is inactive.
SceneObject* Customer::GetWaiterForServeCustomerMin() {
  waiters.Reset(shop ? shop->Find("Waiters") : nullptr);
  if (!waiters || waiters->childCount() == 0) return nullptr;
  int best = 0;
  size_t fewest = 0;
  bool found = false;
  for (int i = 0; i < waiters->childCount(); ++i) {
    SceneObject& child = *waiters->GetChild(i);
    const CustomerObserver* waiter = child.GetComponent<CustomerObserver>();
    if (!child.activeSelf() || !waiter) continue;
    const size_t queued = waiter->QueuedCustomerCount();
    if (queued == 0) return &child;
    if (!found || queued < fewest) {
      best = i;
      fewest = queued;
      found = true;
    }
  }
  return waiters->GetChild(best);
}

// --- Checking and paying ------------------------------------------------------------------------------------------

void Customer::CatchThrownGoods(SceneObject& product, float height, float seconds, std::function<void()> landed) {
  // Set before the throw, so that WaitsForGoods is already false while the product is in the air
  // and no second one is thrown to this customer.
  SetCustomerStates(::CustomerStates::CheckTheGoods);
  ThrowGoods(product, *this, height, seconds, std::move(landed));
}

void Customer::ReceiveTheGoods() {
  needTweener.Pause();
  // The pause leaves the bubble at whatever size the pulse had reached, so its scale is put back
  // to 1 for the check.
  need->transform().SetLocalScale(Vec3(1.f));
  // The ring of a reused customer is still full from its last check.
  progress->SetFillAmount(0.f);
  progress->gameObject().SetActive(true);
  platform::Ref<Customer> self(this);
  Tweens::FillAmount(*progress, 1.f, CheckSeconds).SetEase(Ease::Linear).OnComplete([self] {
    if (self) self->FinishCheck();
  });
}

void Customer::FinishCheck() {
  // The piles on the floor's record and the sale's task progress: one commit for the sale.
  platform::SaveStore::Transaction sale(engine().saveStore());
  CreateDropMoney(UnitPrice());
  progress->gameObject().SetActive(false);
  needTweener.Restart();
  ShowNeed(false);
  SetBrowse(false);
  SetMove(false);
  AddTaskNum();
  // Committed before FreePoint, which can throw: the payment and the task progress are stored by
  // then.
  sale.Commit();
  FreePoint();
  ++Tally().served;
  // Kinds count from 1 and the tally from 0, so kind 3 goes to soldByKind[2]. A kind outside the
  // range is counted in `served` alone, which keeps the index within the array.
  if (const int kind = int(commodityType); kind >= 1 && size_t(kind) <= CommodityKindCount)
    ++Tally().soldByKind[size_t(kind - 1)];
  WalkTo(entrance, ::CustomerStates::LeaveGoShopEntrance);
}

int Customer::UnitPrice() const {
  // Outside the try block on purpose of scope: a scene without a WarehouseManager still throws,
  // and only a failed price lookup becomes a price of 0.
  WarehouseManager& warehouse = WarehouseManager::Require();
  try {
    return warehouse.GetCommodityPriceForCommodityType(commodityType);
  } catch (const ContentError& e) {
    // A kind the catalogue does not list: the failed lookup is logged and the customer pays nothing, but it still
    // frees its point and leaves instead of standing there for good.
    platform::Log::Line(e.what());
    return 0;
  }
}

void Customer::CreateDropMoney(int moneyNum) {
  MoneyPiles::Drop(gameObject(), moneyNum, Config::CustomerDropMoneyNum,
                   [this] { return BaseUtils::GetMoneyDownPos(transform(), Config::CustomerDropMoneyScope); });
}

// Progress is optional: without a DailyTaskManager, or for a kind that SaleTaskOf maps to no task,
// the sale goes on uncounted.
void Customer::AddTaskNum() {
  DailyTaskManager* tasks = DailyTaskManager::Instance();
  if (!tasks) return;
  if (const auto task = SaleTaskOf(commodityType)) tasks->AddTaskProgress(*task, 1);
}

// --- Small steps --------------------------------------------------------------------------------------------------

void Customer::FreePoint() {
  if (!point) return;
  CounterController* counter = CounterController::OfPoint(*point);
  if (!counter) throw ContentError("Customer: counter point " + point->Path() + " belongs to no CounterController");
  counter->Location()[*point].Reset();
}

void Customer::LeaveShop() {
  const SceneObject* manager = gameObject().parent();
  // Without a parent the destination is the customer's own position, so the walk ends where it
  // stands and ReachTargetPoint returns it to the pool.
  WalkTo(manager ? manager->transform().position() : transform().position(), ::CustomerStates::Leave);
}

// The state names the walk's purpose and decides what ReachTargetPoint does at its end, so state
// and destination must change together. Needs the agent found in Awake.
void Customer::WalkTo(Vec3 destination, ::CustomerStates next) {
  states = next;
  ai->SetDestination(destination);
  SetMove(true);
}

void Customer::SetMove(bool move) {
  if (anim) anim->SetBool("Move", move);
}

void Customer::SetBrowse(bool browse) {
  if (anim) anim->SetBool("Browse", browse);
}

void Customer::ShowNeed(bool show) {
  if (need) need->SetActive(show);
}
