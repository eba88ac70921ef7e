#pragma once
// A customer: walks from the customer manager to its shop's entrance, reserves a free counter point, waits there
// with a need bubble until someone throws it the product it wants, pays in four money piles and walks back out to
// the manager, where it returns to the pool.
//
// Layout it relies on: a NavAgent on its own object; children "Mode" (the model, with an Animator that has the
// bools "Move" and "Browse"), "Target" (where thrown products land) and "Canvas" with "Need" (the bubble),
// "Need/Icon" (an Image) and "Progress" (the check ring, a filled Image). Its parent is the customer manager.
#include <cstdint>
#include <functional>

#include "core/CameraFacing.h"
#include "core/Config.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "player/WaitingBuyer.h"

namespace platform {
class Animator;
class Image;
class NavAgent;
class SceneObject;
}  // namespace platform

enum class CustomerStates : std::int32_t {
  GoShopEntrance = 0,       ///< walking from the customer manager to the shop entrance
  GoCounter = 1,            ///< walking from the entrance to its reserved counter point
  WaitingGoods = 2,         ///< standing at its point, waiting for a product; the only state it can be served in
  CheckTheGoods = 3,        ///< a product has been thrown to it; it receives and checks it
  LeaveGoShopEntrance = 4,  ///< walking from its point back to the entrance
  Leave = 5,                ///< walking from the entrance back to the customer manager, to disappear there
};

class Customer : public platform::ComponentOf<Customer>, public WaitingBuyer {
 public:
  /// Seconds the check ring takes to fill once the product has landed.
  static constexpr float CheckSeconds = 1.8f;
  /// Seconds of the turn toward the counter on arrival.
  static constexpr float TurnSeconds = 0.3f;

  // State.
  ::CustomerStates states = ::CustomerStates::GoShopEntrance;
  ::CommodityType commodityType = ::CommodityType::NONE;  ///< NONE until chosen at the counter
  platform::Ref<platform::SceneObject> shop;
  platform::Ref<platform::SceneObject> point;    ///< the reserved counter point
  platform::Vec3 entrance{0.f};                   ///< world position of the shop's "Entrance", for the way out
  platform::Ref<platform::SceneObject> waiters;  ///< the shop's "Waiters"

  // Found on creation.
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::NavAgent> ai;
  platform::Ref<platform::SceneObject> canvas;
  CameraFacing canvasFacing;
  platform::Ref<platform::SceneObject> need;
  platform::Ref<platform::Image> progress;
  platform::Ref<platform::Image> icon;
  /// The endless pulse of the need bubble, made on the first start and kept for the life of the object.
  platform::TweenHandle needTweener;

  ::CustomerStates CustomerStates() const { return states; }
  /// Deliverers set CheckTheGoods at the moment they throw the product.
  void SetCustomerStates(::CustomerStates value) { states = value; }
  ::CommodityType CommodityType() const { return commodityType; }

  // --- As the shop keeper's buyer -----------------------------------------------------------------------------
  bool WaitsForGoods() const override { return states == ::CustomerStates::WaitingGoods; }
  ::CommodityType WantedKind() const override { return commodityType; }
  /// Turns to CheckTheGoods and catches the product (ThrowGoods).
  void CatchThrownGoods(platform::SceneObject& product, float height, float seconds,
                        std::function<void()> landed) override;

  /// Finds the parts above. Throws platform::ContentError when one is missing.
  void Awake() override;
  /// Starts the need bubble's pulse (to 1.2 in 1.5 s, out-back, yo-yo, endless).
  void Start() override;
  /// ReachTargetPoint.
  void Update() override;
  /// The overhead canvas takes the main camera's rotation.
  void LateUpdate() override;
  /// Passing a trigger tagged "Entrance": on the way in, CustomerArriveShopEntrance; on the way out, Leave.
  void OnTriggerEnter(platform::Collider& other) override;

  /// Puts the customer (and its agent, with no path) at `position` (world): a pooled customer starts cleanly.
  void PlaceAt(platform::Vec3 position);
  /// A walk-in customer heads for `entrancePos` (world) of `s`, wanting nothing yet.
  void StartGoEntrance(platform::SceneObject& s, platform::Vec3 entrancePos);
  /// At the entrance: reserves a random free counter point of the shop at once and walks to it, or turns back
  /// to the manager when every point is taken. Nothing without a shop.
  void CustomerArriveShopEntrance();
  /// "Move" follows the walk; on arrival a leaving customer returns to the pool and one walking to its point
  /// settles there (ArrivalCounter).
  void ReachTargetPoint();
  /// Settles at `point2` of `shop2` (entrance at `e`): turns to the counter, picks a kind among the shop's active
  /// product counters, shows its icon and is announced to the least busy waiter; state WaitingGoods. A shop with
  /// no active product counter offers nothing: the customer frees its point and leaves instead.
  void ArrivalCounter(platform::SceneObject& point2, platform::SceneObject& shop2, platform::Vec3 e);
  /// The child of the shop's "Waiters" that should serve this customer: the first active one with an empty queue,
  /// else the active one with the shortest queue (the earliest among equals), else the first child. nullptr when
  /// the shop has no "Waiters" or it has no child.
  platform::SceneObject* GetWaiterForServeCustomerMin();
  /// The product has landed (state already CheckTheGoods): the check ring fills in 1.8 s, then the customer pays
  /// the kind's unit price, frees its point and walks to the entrance (LeaveGoShopEntrance).
  void ReceiveTheGoods();
  /// Drops `moneyNum` as Config::CustomerDropMoneyNum piles around itself: each worth the quotient, the last also
  /// the remainder. The piles are tagged "AirMoney" while they fly (0.3 s) and "GroundMoney" once landed.
  /// Throws platform::ContentError without a GameManager money template.
  void CreateDropMoney(int moneyNum);
  /// Counts one sale of the wanted kind for the daily tasks.
  void AddTaskNum();

 private:
  void TurnToCounter();
  void ChooseCommodity();
  void AnnounceToWaiter();
  void FinishCheck();
  void FreePoint();
  void LeaveShop();
  void WalkTo(platform::Vec3 destination, ::CustomerStates next);
  void SetMove(bool move);
  void SetBrowse(bool browse);
  void ShowNeed(bool show);
  int UnitPrice() const;
};
