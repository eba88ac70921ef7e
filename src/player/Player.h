#pragma once
// The shop keeper: walks where the joystick points, carries the products it picks up as a stack on its plate,
// collects the money lying near it and shows the running "+$" total above its head.
#include <vector>

#include "core/CameraFacing.h"
#include "core/Config.h"
#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Sequence.h"

namespace platform {
class Animator;
class SceneObject;
class Text;
}  // namespace platform
class WaitingBuyer;

class Player : public Singleton<Player> {
 public:
  /// The throw to a customer: seconds of flight and the arc's height (world units).
  static constexpr float ThrowSeconds = 0.35f;
  static constexpr float ThrowHeight = 4.f;

  // Set in the content.
  float playerSpeed = 7.5f;       ///< world units per second
  float serveRadius = 2.f;        ///< world units around the player searched for waiting customers
  float checkMoneyRadius = 2.5f;  ///< world units around the player searched for money on the floor

  // Found on creation: "Mode" (its animator), "Content", "MoneyContent", "Canvas" and "Canvas/GetMoney".
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::SceneObject> content;
  platform::Ref<platform::SceneObject> moneyContent;
  platform::Ref<platform::Text> getMoneyText;
  platform::Ref<platform::SceneObject> canvas;
  CameraFacing canvasFacing;

  // State.
  float speed = 1.f;  ///< factor on playerSpeed
  int getMoneyNum = 0;
  bool isCanMove = true;
  /// The carried products, bottom first. A product is on the list from the moment it is handed over, even while
  /// it still flies to the plate.
  std::vector<platform::Ref<platform::SceneObject>> commodityList;
  bool isMove = false;
  bool isServe = false;
  platform::SequenceHandle getMoneyMessageSequence;

  bool IsCanMove() const { return isCanMove; }
  void SetIsCanMove(bool canMove) { isCanMove = canMove; }
  /// The plate: parent of the carried products.
  platform::SceneObject* Content() const { return content.get(); }

  /// Throws platform::ContentError when one of the children above is missing.
  void Awake() override;
  /// Move, SwitchAnim, then the searches around the player (also while it may not move).
  void Update() override;
  /// Turns the overhead canvas to the main camera's rotation.
  void LateUpdate() override;

  /// Turns toward the joystick's direction and walks along the player's own forward axis while the stick is
  /// dragged off its centre; stops the walk when the stick is not dragged. Nothing while IsCanMove is false.
  void Move();
  /// Animator bools "Move" and "Serve" follow isMove and isServe.
  void SwitchAnim();

  // --- Stack and plate ----------------------------------------------------------------------------------------
  /// Carrying or not: shows or hides the plate.
  void SetServeStates(bool serve);
  /// Shows or hides "Content" with everything on it.
  void SetPlateStates(bool isShow);
  /// Puts `go` on top of the stack and returns the local height (plate space) where it must come to rest:
  /// Config::CommodityHeight plus the stack heights of the kinds already carried.
  float GetCommodityHeight(platform::SceneObject& go);
  /// Moves every carried product to its place in the stack (local y, 0.15 s, linear, all at once), closing the
  /// gap a delivered product left.
  void RearrangeProducts();

  // --- Money ----------------------------------------------------------------------------------------------------
  /// Every pile tagged "GroundMoney" within checkMoneyRadius is retagged "AirMoney" and flies into
  /// "MoneyContent" (0.15 s); on arrival it returns to the pool and sends its coin to the balance.
  void FoundMoney();
  /// Adds `price` to the running "+$" total and plays the message again; the total starts over 0.9 s after the
  /// last collection.
  void ShowGetMoneyMessage(int price);

  // --- Serving --------------------------------------------------------------------------------------------------
  /// Every collider tagged "Customer" within serveRadius, in query order: a customer in WaitingGoods is handed its
  /// kind (DeliverGoods); the first customer in any other state ends the scan for this frame.
  void FoundCustomer();
  /// Throws the topmost carried product of `type` to `customer` (0.35 s arc to its "Target"): the customer turns
  /// to CheckTheGoods at once and receives the product when it lands; the waiters are told. Nothing when no
  /// carried product is of `type`. At most one product per call.
  void DeliverGoods(CommodityType type, WaitingBuyer& customer, platform::SceneObject& customerObject);

 private:
  void Walk(platform::Vec3 direction);
  void FlyMoneyIn(platform::SceneObject& money);
};
