/*
 * Runs a waiter as a state machine stepped once a frame, with events from the observer hub and the
 * counter's completion callback changing its course in between. Each errand goes from
 * ServeCustomer through inquiry, pick-up and delivery, and ends in FinishCustomer or PutBackGoods,
 * which call ServeCustomer again for the next customer. The front of the customer queue is the one
 * being served, so code that changes whom the waiter serves reorders or trims that queue. Arrival
 * is judged against the path agent's destination, so a step that sets a new destination also has
 * to set the state that goes with it.
 */
#include "staff/Waiter.h"

#include <algorithm>
#include <string>

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/ThrowGoods.h"
#include "platform/Animator.h"
#include "platform/ContentError.h"
#include "platform/Log.h"
#include "platform/Require.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/tween/Tweens.h"
#include "player/Commodity.h"
#include "core/ObserverManager.h"
#include "store/CommodityCounter.h"

using platform::ContentError;
using platform::Ref;
using platform::RequireChild;
using platform::SceneObject;
using platform::Vec3;

namespace {

CommodityType KindOf(const SceneObject& product) {
  const Commodity* commodity = product.GetComponent<Commodity>();
  return commodity ? commodity->type : CommodityType::NONE;
}

// Null both for a reference whose object is gone and for an object without a Customer, so callers
// need one check.
Customer* CustomerOf(const Ref<SceneObject>& customer) {
  return customer ? customer->GetComponent<Customer>() : nullptr;
}

}  // namespace

// --- Creation and the frame --------------------------------------------------------------------------------------

void Waiter::Awake() {
  normalPos = transform().position();
  normalRotation = transform().rotation();
  ai.Reset(&platform::RequireComponent<platform::NavAgent>(gameObject()));
  if (!shop) throw ContentError("Waiter: " + gameObject().Path() + " names no shop");
  commoditys.Reset(&RequireChild(*shop, "Commoditys"));
  commodityContent.Reset(&RequireChild(gameObject(), "Content"));
  anim.Reset(RequireChild(gameObject(), "Mode").GetComponent<platform::Animator>());
  waiterStates = WaiterStates::Wait;
  // Registration comes last: hub events can start an errand, which needs the home pose and the
  // path agent found above.
  ObserverManager::Require().RegisterCustomerObserver(*this);
  platform::Log::Line("服务员初始化");
}

void Waiter::Update() {
  SwitchAnim();
  CheckStates();
}

void Waiter::SwitchAnim() {
  if (!anim) return;
  const Vec3 velocity = ai ? ai->velocity() : Vec3(0.f);
  // This is the squared speed, so the limit stands for 0.00001 units per second; a smaller remnant
  // counts as standing still.
  anim->SetBool("Move", glm::dot(velocity, velocity) > 1e-10f);
  anim->SetBool("Serve", isServe);
}

void Waiter::CheckStates() {
  switch (waiterStates) {
    case WaiterStates::Wait:
      // Wait covers both the walk home and standing there; the turn starts only within
      // ArriveDistance, so the waiter does not twist while walking.
      if (ai && ai->hasPath() && Distance() <= ArriveDistance) TurnHome();
      break;
    case WaiterStates::Inquiry:
      InquireCustomer();
      break;
    case WaiterStates::TakeCargo:
      TakeCargo();
      break;
    case WaiterStates::TakeCargoIng:
      break;  // the pick-up completion moves on
    case WaiterStates::DeliverGoods:
      DeliverGoods();
      break;
    case WaiterStates::ReturnGoods:
      // A return can be ordered while the product still flies; the waiter then stays in this state
      // until OnCargoTaken clears the flag.
      if (AtCounter(ArriveDistance) && !cargoLanding_) PutBackGoods();
      break;
  }
}

// The turn eases in geometrically; once the remaining angle is too small to see, the waiter faces home exactly
// and stops turning (and logging).
void Waiter::TurnHome() {
  platform::Transform& t = transform();
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle, so this limit is reached at about 0.16 degrees.
  if (std::abs(glm::dot(t.rotation(), normalRotation)) > 0.999999f) {
    t.SetRotation(normalRotation);
    return;
  }
  platform::Log::Line("旋转了");
  // With 90 degrees left, successive frames leave 63, then 44.1, then about 30.9.
  t.SetRotation(glm::slerp(t.rotation(), normalRotation, TurnFactor));
}

void Waiter::PutBackGoods() {
  if (!commodityList.empty()) ObjectPool::Instance().Unspawn(commodityList.front().get());
  commodityList.clear();
  // State and flags are reset before ServeCustomer, which returns at once while isServing is set.
  waiterStates = WaiterStates::Wait;
  isServing = false;
  isServe = false;
  SetPlateStates(false);
  ServeCustomer();
}

// --- Serving ------------------------------------------------------------------------------------------------------

void Waiter::ServeCustomer() {
  if (isServing) return;
  // Customers whose objects are gone leave empty references; they are removed first so that
  // front() below can be dereferenced.
  std::erase_if(customers, [](const Ref<SceneObject>& c) { return !c; });
  if (customers.empty()) {
    WalkTo(normalPos);
    return;
  }
  isServing = true;
  target = customers.front();
  // The position is taken once: the waiter heads for where the customer stands now and does not
  // follow later moves.
  WalkTo(target->transform().position());
  waiterStates = WaiterStates::Inquiry;
}

void Waiter::InquireCustomer() {
  // The served check runs first because it may choose a new state and destination; when it reports
  // true, nothing more may be done for the old errand in this frame.
  if (DropServedFirstCustomer() || Distance() > InquiryDistance) return;
  Customer* customer = FirstCustomer();
  if (!customer) return;
  WalkToCounter(GetCommodityCounterForCommodityType(customer->CommodityType()));
  waiterStates = WaiterStates::TakeCargo;
}

void Waiter::TakeCargo() {
  if (!AtCounter(TakeCargoDistance)) return;
  SceneObject* spot = target.get();
  // WalkToCounter made the counter's "LightCircle" the target, so the counter is found on the
  // target's parent.
  CommodityCounter* counter = spot && spot->parent() ? spot->parent()->GetComponent<CommodityCounter>() : nullptr;
  if (!counter) throw ContentError("Waiter: " + gameObject().Path() + " walked to no product counter");
  SetStopped(true);
  // The callbacks hold a reference that reads as empty once the waiter is gone, so a late
  // completion does nothing.
  Ref<Waiter> self(this);
  counter->CreateCommodity(
      [self] {
        if (self) self->SetServeStates(true);
      },
      *commodityContent, commodityList,
      [self] {
        if (self) self->OnCargoTaken();
      });
  // Kept apart from the state because a redirection or return can leave TakeCargoIng before the
  // product lands.
  cargoLanding_ = true;
  waiterStates = WaiterStates::TakeCargoIng;
}

// The shop keeper may have served the customer while the product was flying onto the tray; the redirection or
// return that OnPlayerShipmentListener chose then stands, and the landing only lets it go on.
void Waiter::OnCargoTaken() {
  cargoLanding_ = false;
  if (waiterStates != WaiterStates::TakeCargoIng) return;
  SetStopped(false);
  std::erase_if(customers, [](const Ref<SceneObject>& c) { return !c; });
  if (customers.empty()) {
    if (!commodityList.empty() && commodityList.front()) ReturnGoods(KindOf(*commodityList.front()));
    return;
  }
  // The customer's position is read again here, since the path agent's destination is still the
  // counter spot.
  target = customers.front();
  WalkTo(target->transform().position());
  waiterStates = WaiterStates::DeliverGoods;
}

void Waiter::DeliverGoods() {
  if (DropServedFirstCustomer()) return;
  // After a redirection in mid-flight the waiter may already be near the new customer; the throw
  // still waits for the landing.
  if (Distance() > InquiryDistance || commodityList.empty() || cargoLanding_) return;
  SetStopped(true);
  SceneObject* product = commodityList.front().get();
  Customer* customer = FirstCustomer();
  if (!product || !customer) return;
  if (customer->CommodityType() != KindOf(*product)) {
    // Not reached by the queue's own rules; never stand still next to a customer who wants another kind.
    SetStopped(false);
    RedirectGoods();
    return;
  }
  // Leaving WaitingGoods at once keeps this customer from being picked again by RedirectGoods.
  customer->SetCustomerStates(CustomerStates::CheckTheGoods);
  ThrowGoods(*product, *customer, ThrowHeight, ThrowSeconds);
  // The product leaves the tray before FinishCustomer, so the next errand does not start with a
  // product that is already thrown.
  commodityList.erase(commodityList.begin());
  if (commodityList.empty()) {
    isServe = false;
    SetPlateStates(false);
  }
  FinishCustomer();
}

// Closes the errand of the front customer. The agent is released here because DeliverGoods stopped
// it for the throw, and the next walk, to a customer or home, needs it moving.
void Waiter::FinishCustomer() {
  waiterStates = WaiterStates::Wait;
  isServing = false;
  SetStopped(false);
  if (!customers.empty()) customers.erase(customers.begin());
  ServeCustomer();
}

// Each customer receives one product: a first customer that is no longer waiting was served by someone else, and
// the waiter treats that as the shop keeper serving it.
bool Waiter::DropServedFirstCustomer() {
  // An empty queue or a first entry without a Customer gives false; the callers handle that case
  // themselves.
  const Customer* customer = FirstCustomer();
  if (!customer || customer->CustomerStates() == CustomerStates::WaitingGoods) return false;
  OnPlayerShipmentListener(customer->gameObject());
  return true;
}

Customer* Waiter::FirstCustomer() const { return customers.empty() ? nullptr : CustomerOf(customers.front()); }

// --- Counters and the tray ------------------------------------------------------------------------------------

SceneObject& Waiter::GetCommodityCounterForCommodityType(CommodityType type) const {
  if (commoditys) {
    for (const auto& child : commoditys->children()) {
      const CommodityCounter* counter = child->GetComponent<CommodityCounter>();
      if (counter && counter->CommodityType() == type) return *child;
    }
  }
  throw ContentError("没有该商品的柜台");
}

void Waiter::ReturnGoods(CommodityType commodityType) {
  waiterStates = WaiterStates::ReturnGoods;
  SceneObject& counter = GetCommodityCounterForCommodityType(commodityType);
  // The waiter may still be stopped at the counter from TakeCargo, so it is released before it
  // walks.
  SetStopped(false);
  WalkToCounter(counter);
}

void Waiter::SetPlateStates(bool isShow) {
  if (commodityContent) commodityContent->SetActive(isShow);
}

void Waiter::SetServeStates(bool serve) {
  isServe = serve;
  SetPlateStates(serve);
}

// --- The observer hub's events ------------------------------------------------------------------------------------

void Waiter::CustomerComeListener(SceneObject& s, SceneObject& w, SceneObject& customer) {
  if (&s != shop.get() || &w != &gameObject()) return;
  // Arrivals join at the back; while the waiter is busy ServeCustomer leaves the current errand
  // alone.
  customers.emplace_back(&customer);
  ServeCustomer();
}

void Waiter::OnPlayerShipmentListener(SceneObject& customer) {
  const auto it = std::ranges::find_if(customers, [&](const Ref<SceneObject>& c) { return c.get() == &customer; });
  if (it == customers.end()) return;
  const bool wasFirst = it == customers.begin();
  customers.erase(it);
  // A customer further back has no part in the current errand, so removing it is enough.
  if (!wasFirst) return;
  if (commodityList.empty()) {
    waiterStates = WaiterStates::Wait;
    isServing = false;
    ServeCustomer();
    platform::Log::Line("招待下一个顾客");
    return;
  }
  RedirectGoods();
}

// Needs a product on the tray, as front() is read without a check; both callers test for an empty
// tray first.
void Waiter::RedirectGoods() {
  const SceneObject* product = commodityList.front().get();
  const CommodityType kind = product ? KindOf(*product) : CommodityType::NONE;
  const auto wanting = std::ranges::find_if(customers, [kind](const Ref<SceneObject>& c) {
    const Customer* customer = CustomerOf(c);
    return customer && customer->CustomerStates() == CustomerStates::WaitingGoods && customer->CommodityType() == kind;
  });
  // isServing stays set during the return, so new arrivals only queue until PutBackGoods ends the
  // errand.
  if (wanting == customers.end()) {
    platform::Log::Line("没有送的对象、退货处理");
    ReturnGoods(kind);
    return;
  }
  // Moves the chosen customer to the front and keeps the others in order: A, B, C with C chosen
  // becomes C, A, B.
  std::rotate(customers.begin(), wanting, wanting + 1);
  platform::Log::Line("重新送货");
  waiterStates = WaiterStates::DeliverGoods;
  SetStopped(false);
  target = customers.front();
  WalkTo(target->transform().position());
}

// --- The path agent -----------------------------------------------------------------------------------------------

float Waiter::Distance() const {
  if (!ai) return 0.f;
  return glm::length(transform().position() - ai->destination());
}

void Waiter::WalkTo(Vec3 worldPoint) {
  if (ai) ai->SetDestination(worldPoint);
}

void Waiter::WalkToCounter(SceneObject& counter) {
  // The target is the circle itself, not the shifted spot, because TakeCargo finds the counter
  // through the circle's parent.
  target.Reset(&RequireChild(counter, "LightCircle"));
  // 0, +1, -1, +2, ... spacings along the counter for the first, second, third ... waiter of the shop.
  const int index = gameObject().GetSiblingIndex();
  // Integer division pairs the waiters: index 1 gives 1.1, index 2 gives -1.1 and index 3 gives
  // 2.2, while index 0 gives 0 whatever its side.
  const float side = index % 2 == 1 ? 1.f : -1.f;
  const float along = side * float((index + 1) / 2) * CounterSpotSpacing;
  WalkTo(target->transform().position() + counter.transform().right() * along);
}

bool Waiter::AtCounter(float distance) const {
  const float d = Distance();
  // At 0.8 from its spot a waiter counts as there once the agent reports arrival, but not while it
  // is still walking.
  return d <= distance || (d <= CounterReach && ai && ai->reachedDestination());
}

void Waiter::SetStopped(bool stopped) {
  if (ai) ai->SetStopped(stopped);
}
