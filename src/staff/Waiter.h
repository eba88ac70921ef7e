#pragma once
// A waiter: a member of staff who walks the shop floor with a tray and serves the customers queued to it, one after
// another: it walks up to the first customer (the inquiry), fetches one product of the wanted kind at that kind's
// product counter, carries it back and throws it; then it turns to its next customer or walks home. When the shop
// keeper serves one of its customers first, it drops that customer and carries its product to another customer who
// wants the same kind, or takes it back to its counter.
//
// Layout it relies on: a NavAgent on its own object; children "Mode" (the model, with an Animator that has the bools
// "Move" and "Serve") and "Content" (the tray, shown only while it carries something); `shop` names its shop, whose
// child "Commoditys" holds the product counters, each with a "LightCircle" where the waiter stands to take a product.
// Waiter objects live under the shop's "Waiters"; one that was never active has not registered and hears nothing.
//
// Several waiters share the product counters: each stands on a spot of its own beside the "LightCircle" (the first
// waiter of "Waiters" on the circle itself, the others CounterSpotSpacing apart along the counter, alternately to
// its right and left), so two waiters sent to one counter never wait for each other to make room. A waiter whose
// path agent has arrived next to its spot (the crowd stops it beside someone standing there) counts as there.
#include <vector>

#include "core/Config.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "core/CustomerObserver.h"

namespace platform {
class Animator;
class NavAgent;
class SceneObject;
}  // namespace platform

class Customer;

enum class WaiterStates : int {
  Wait = 0,          ///< idle, or walking home
  Inquiry = 1,       ///< walking up to the first customer of the queue
  TakeCargo = 2,     ///< walking to the product counter of that customer's kind
  TakeCargoIng = 3,  ///< standing at the product counter while the product flies onto the tray
  DeliverGoods = 4,  ///< carrying the product to the first customer
  ReturnGoods = 5,   ///< carrying an unwanted product back to its counter
};

class Waiter : public platform::ComponentOf<Waiter>, public CustomerObserver {
 public:
  /// Distances (world units, straight line to the path agent's destination) at which the steps act.
  static constexpr float InquiryDistance = 2.5f;    ///< close enough to ask, and to throw
  static constexpr float TakeCargoDistance = 0.2f;  ///< standing at a product counter's "LightCircle"
  static constexpr float ArriveDistance = 0.3f;     ///< home, or back at the counter with an unwanted product
  /// A path agent that has arrived this near its counter spot (held off it by someone standing there) is there.
  static constexpr float CounterReach = 1.f;
  /// Metres between the counter spots of neighbouring waiters: two radii and the crowd's standing gap, so that
  /// a waiter on its own spot never covers another's.
  static constexpr float CounterSpotSpacing = 1.1f;
  /// Share of the remaining turn toward the home facing taken each idle frame.
  static constexpr float TurnFactor = 0.3f;
  /// The throw to a customer: seconds of flight and the arc's height (world units).
  static constexpr float ThrowSeconds = 0.2f;
  static constexpr float ThrowHeight = 2.f;

  // Set in the content.
  platform::Ref<platform::SceneObject> shop;

  // Found on creation.
  platform::Ref<platform::SceneObject> commoditys;        ///< the shop's "Commoditys"
  platform::Ref<platform::Animator> anim;                 ///< the animator of "Mode"
  platform::Ref<platform::NavAgent> ai;                   ///< its own path agent
  platform::Ref<platform::SceneObject> commodityContent;  ///< "Content", the tray
  platform::Vec3 normalPos{0.f};                          ///< home: the world position on creation
  platform::Quat normalRotation{1.f, 0.f, 0.f, 0.f};      ///< home facing: the world rotation on creation

  // State.
  WaiterStates waiterStates = WaiterStates::Wait;
  /// Busy with the first customer of the queue, from ServeCustomer until its product is thrown or put back.
  bool isServing = false;
  /// What it walks to: a customer, or the "LightCircle" of a product counter.
  platform::Ref<platform::SceneObject> target;
  /// Carrying a product (the animator's "Serve").
  bool isServe = false;
  /// Products on the tray in the order they were taken (the counter appends); in practice at most one.
  std::vector<platform::Ref<platform::SceneObject>> commodityList;
  /// The queue; the first customer is the one being served.
  std::vector<platform::Ref<platform::SceneObject>> customers;

  platform::SceneObject* Shop() const { return shop.get(); }
  /// The queue (the hiring hands a new waiter the waiting customers by appending here).
  std::vector<platform::Ref<platform::SceneObject>>& Customers() { return customers; }
  const std::vector<platform::Ref<platform::SceneObject>>& Customers() const { return customers; }
  size_t QueuedCustomerCount() const override { return customers.size(); }

  /// Records the home pose, finds the parts above, enters Wait and registers with the observer hub; logs
  /// "服务员初始化". Throws platform::ContentError when a part, the shop's "Commoditys" or the hub is missing.
  void Awake() override;
  /// SwitchAnim, then CheckStates.
  void Update() override;

  // --- The observer hub's events ------------------------------------------------------------------------------
  /// Queues `customer` when `s` is this waiter's shop and `w` is this waiter's own object, then ServeCustomer.
  void CustomerComeListener(platform::SceneObject& s, platform::SceneObject& w,
                            platform::SceneObject& customer) override;
  /// The shop keeper served `customer`: a queued customer is dropped; when it was the first, the waiter goes on
  /// with its queue ("招待下一个顾客"), carries its product to the next customer who wants that kind ("重新送货")
  /// or takes it back to its counter ("没有送的对象、退货处理").
  void OnPlayerShipmentListener(platform::SceneObject& customer) override;

  /// Starts serving the first queued customer (state Inquiry); with an empty queue walks home. Nothing while busy.
  void ServeCustomer();
  /// The first child of "Commoditys", in child order and active or not, whose product counter makes `type`.
  /// Throws platform::ContentError "没有该商品的柜台" when there is none.
  platform::SceneObject& GetCommodityCounterForCommodityType(CommodityType type) const;
  /// State ReturnGoods: walks back to the "LightCircle" of the counter of `commodityType`.
  void ReturnGoods(CommodityType commodityType);
  /// Shows or hides the tray.
  void SetPlateStates(bool isShow);
  /// Carrying or not: isServe, and the tray shown accordingly.
  void SetServeStates(bool serve);

  // --- The state machine, run by Update -----------------------------------------------------------------------
  /// Animator "Move" while the agent walks, "Serve" while it carries.
  void SwitchAnim();
  /// One frame of the current state.
  void CheckStates();
  /// Inquiry: within InquiryDistance of the customer, heads for the product counter of its kind (TakeCargo).
  void InquireCustomer();
  /// TakeCargo: at the counter's "LightCircle", stops and asks the counter for one product (TakeCargoIng).
  void TakeCargo();
  /// DeliverGoods: within InquiryDistance of the first customer, throws it the product (its state turns to
  /// CheckTheGoods at once, ReceiveTheGoods when it lands) and goes on with the queue.
  void DeliverGoods();

 private:
  /// Straight-line distance from the waiter to the path agent's destination.
  float Distance() const;
  void WalkTo(platform::Vec3 worldPoint);
  /// Heads for this waiter's own spot beside the "LightCircle" of `counter` (target ← that circle).
  void WalkToCounter(platform::SceneObject& counter);
  /// Within `distance` of the destination, or arrived by the path agent within CounterReach of it.
  bool AtCounter(float distance) const;
  void SetStopped(bool stopped);
  Customer* FirstCustomer() const;
  void TurnHome();
  void PutBackGoods();
  /// The product has landed on the tray.
  void OnCargoTaken();
  /// Carries the tray's product to the first queued customer who wants its kind, or back to its counter.
  void RedirectGoods();
  /// Drops a first customer that someone else has served meanwhile; true when it did.
  bool DropServedFirstCustomer();
  void FinishCustomer();

  /// The product asked for is still flying onto the tray: it cannot be thrown or put back before it lands.
  bool cargoLanding_ = false;
};
