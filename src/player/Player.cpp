/*
 * Drives the shop keeper: each Update walks by the joystick, sets the animation flags, then
 * searches the surroundings for customers to serve and money to collect. Carried goods sit in
 * commodityList from bottom to top; GetCommodityHeight adds to it, DeliverGoods takes from it and
 * RearrangeProducts closes the gap. Collected money passes through several callbacks: the pile
 * flies in, moneyCollected is emitted, and the callback sent with that event finally pays the
 * gold. The floor ticket travels along so that the payment clears the right entry.
 */
#include "player/Player.h"

#include <algorithm>
#include <string>

#include "core/BaseUtils.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "engagement/DailyTaskManager.h"
#include "platform/Animator.h"
#include "platform/Require.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/Commodity.h"
#include "player/FloorMoney.h"
#include "player/GestureController.h"
#include "player/Price.h"
#include "player/WaitingBuyer.h"
#include "settings/AudioManager.h"
#include "core/ObserverManager.h"

using platform::RequireChild;
using platform::Ease;
using platform::SceneObject;
using platform::Vec3;

namespace {

// An object without a Commodity counts as NONE instead of failing, so callers need no check of
// their own.
CommodityType KindOf(const SceneObject& product) {
  const Commodity* commodity = product.GetComponent<Commodity>();
  return commodity ? commodity->type : CommodityType::NONE;
}

float StackHeightOf(const SceneObject& product) {
  return GameManager::Require().GetCommodityHeightForCommodityType(KindOf(product));
}

/// Normalised linear interpolation the short way round.
platform::Quat Nlerp(platform::Quat from, platform::Quat to, float t) {
  // A quaternion and its negative are the same turn. With a negative dot product the blend would
  // take the long way, so one end is flipped.
  if (glm::dot(from, to) < 0.f) to = -to;
  // Blending shortens the quaternion, and a rotation needs unit length. After the flip the two
  // ends are never opposite, so the length cannot reach 0.
  return glm::normalize(from * (1.f - t) + to * t);
}

}  // namespace

void Player::Awake() {
  Singleton<Player>::Awake();
  SceneObject& mode = RequireChild(gameObject(), "Mode");
  anim.Reset(mode.GetComponent<platform::Animator>());
  content.Reset(&RequireChild(gameObject(), "Content"));
  moneyContent.Reset(&RequireChild(gameObject(), "MoneyContent"));
  canvas.Reset(&RequireChild(gameObject(), "Canvas"));
  getMoneyText.Reset(RequireChild(*canvas, "GetMoney").GetComponent<platform::Text>());
}

void Player::Update() {
  // Moving comes first, so that the animator gets this frame's isMove and both searches start from
  // the new position.
  Move();
  SwitchAnim();
  FoundCustomer();
  FoundMoney();
}

// Done after Update has turned the player, since the canvas is its child and turns with it.
void Player::LateUpdate() {
  if (!canvas || !CameraManager::IsInitialized()) return;
  if (SceneObject* camera = CameraManager::Instance()->mainCamera.get())
    canvasFacing.Face(canvas->transform(), camera->transform());
}

// --- Movement ---------------------------------------------------------------------------------------------------

void Player::Move() {
  if (!isCanMove) return;
  const GestureController* stick = GestureController::Instance();
  if (!stick || stick->downType != DownType::Move) {
    isMove = false;
    return;
  }
  // The stick's vertical axis becomes world z, so pushing up walks along +z whatever way the
  // player faces.
  const Vec3 direction{stick->Horizontal(), 0.f, stick->Vertical()};
  // This is a squared length, so it catches offsets below 0.00001. Such a vector gives no
  // direction to turn toward.
  if (glm::dot(direction, direction) < 1e-10f) return;  // centred: keep walking or standing as before
  isMove = true;
  Walk(direction);
}

// Only the direction of the vector matters: the speed is the same however far the knob is pulled.
void Player::Walk(Vec3 direction) {
  const float dt = engine().time.deltaTime;
  platform::Transform& t = transform();
  // The share turned grows with the frame time: 0.02 s turns a fifth of the way, and from 0.1 s on
  // the cap makes the turn complete instead of overshooting.
  t.SetRotation(Nlerp(t.rotation(), platform::LookRotation(direction), std::min(dt * 10.f, 1.f)));
  // Moves along the facing just set, not along the stick, so a sharp change of direction is walked
  // as a curve.
  t.SetPosition(t.position() + t.forward() * (speed * dt * playerSpeed));
}

void Player::SwitchAnim() {
  if (!anim) return;
  anim->SetBool("Move", isMove);
  anim->SetBool("Serve", isServe);
}

// --- Stack and plate ----------------------------------------------------------------------------------------------

void Player::SetServeStates(bool serve) {
  isServe = serve;
  SetPlateStates(serve);
}

void Player::SetPlateStates(bool isShow) {
  if (content) content->SetActive(isShow);
}

// Also puts go on the list, so call it once per product. The height returned is where go belongs:
// the base height plus every product below it. Over products 0.2 and 0.3 high, that is the base
// plus 0.5.
float Player::GetCommodityHeight(SceneObject& go) {
  float h = Config::CommodityHeight;
  for (const auto& product : commodityList)
    if (product) h += StackHeightOf(*product);
  commodityList.emplace_back(&go);
  return h;
}

void Player::RearrangeProducts() {
  float y = Config::CommodityHeight;
  platform::Sequence& sequence = platform::Tweens::CreateSequence();
  for (const auto& product : commodityList) {
    if (!product) continue;
    // Every move is inserted at time 0, so the whole stack settles together in 0.15 s.
    sequence.Insert(0.f, platform::Tweens::LocalMoveY(product->transform(), y, 0.15f).SetEase(Ease::Linear));
    // Added after the move is set, because a product rests on the heights below it and not on its
    // own.
    y += StackHeightOf(*product);
  }
}

// --- Serving ----------------------------------------------------------------------------------------------------

void Player::FoundCustomer() {
  auto& physics = engine().System<platform::Physics>();
  for (platform::Collider* collider : physics.OverlapSphere(transform().position(), serveRadius)) {
    SceneObject& other = collider->gameObject();
    if (!other.CompareTag("Customer")) continue;
    // The tag alone does not prove the object can be served, so the component is checked too.
    WaitingBuyer* customer = other.GetComponent<WaitingBuyer>();
    if (!customer) continue;
    if (!customer->WaitsForGoods()) return;
    // Hands over one product at most; further ones can follow in later frames while the customer
    // is still in reach.
    DeliverGoods(customer->WantedKind(), *customer, other);
  }
}

void Player::DeliverGoods(CommodityType type, WaitingBuyer& customer, SceneObject& customerObject) {
  // Searches from the end of the list, so the topmost product of the wanted kind goes first.
  // Entries whose object is gone are skipped.
  auto found = std::find_if(commodityList.rbegin(), commodityList.rend(),
                            [type](const platform::Ref<SceneObject>& p) { return p && KindOf(*p) == type; });
  if (found == commodityList.rend()) return;
  SceneObject& product = **found;
  customer.CatchThrownGoods(product, ThrowHeight, ThrowSeconds, [] {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGiveAudio(0.55f);
  });
  // A reverse iterator's base lies one element further on, so it is advanced first. With three
  // products and the last one found, this erases index 2.
  commodityList.erase(std::next(found).base());
  // Told after the erase, so a listener that looks at commodityList no longer finds the product
  // there.
  if (ObserverManager* hub = ObserverManager::Instance())
    hub->NotifyWaiterCustomerShipmentForPlayer(customerObject);
  if (commodityList.empty()) {
    isServe = false;
    SetPlateStates(false);
  }
  // Products that lay above the one taken move down into its place.
  RearrangeProducts();
}

// --- Money ----------------------------------------------------------------------------------------------------------

void Player::FoundMoney() {
  auto& physics = engine().System<platform::Physics>();
  // The tag is read afresh for each collider, so a pile with several colliders is collected only
  // once.
  for (platform::Collider* collider : physics.OverlapSphere(transform().position(), checkMoneyRadius))
    if (collider->gameObject().CompareTag("GroundMoney")) FlyMoneyIn(collider->gameObject());
}

void Player::FlyMoneyIn(SceneObject& money) {
  // Changed at once, because FoundMoney runs again next frame while the pile is still flying and
  // would otherwise collect it twice.
  money.SetTag("AirMoney");
  if (auto* animator = money.GetComponent<platform::Animator>()) animator->SetEnabled(false);
  const Price* worth = money.GetComponent<Price>();
  // Read now and carried by value, because the pile is back in the pool before the coin lands and
  // may by then be worth something else.
  const int price = worth ? worth->price : 0;
  // Off the floor now, but its gold stays in the floor's record until the coin lands.
  FloorMoney* floor = FloorMoney::Instance();
  // Without a floor keeper, or for a pile it never laid, the ticket is 0 and Pay only adds the
  // gold.
  const int ticket = floor ? floor->Lift(money) : 0;
  const Vec3 target = moneyContent ? moneyContent->transform().position() : transform().position();
  platform::Ref<SceneObject> pile(&money);
  platform::Ref<Player> self(this);
  platform::Tweens::LocalMove(money.transform(), target, 0.15f)
      .SetEase(Ease::Flash)
      .OnComplete([pile, self, price, ticket] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayGetMoneyAudio(0.4f);
        ObjectPool::Instance().Unspawn(pile.get());
        if (DailyTaskManager* tasks = DailyTaskManager::Instance())
          tasks->AddTaskProgress(DailyTaskType::PickUpMoney, price);
        // Its coin pays the gold as it lands, taking the pile off the floor's record in the same commit.
        GameEvents::Of(platform::Engine::Get()).moneyCollected.Emit(price, [ticket, price] {
          // Looked up again when the coin lands, since the component may have gone since the
          // pickup; the gold is then added directly.
          if (FloorMoney* floor = FloorMoney::Instance())
            floor->Pay(ticket, price);
          else
            GameManager::Require().AddGoldCoinNum(price);
        });
        // The player may be gone by the end of the flight. Only the message depends on it; the
        // gold does not.
        if (self) self->ShowGetMoneyMessage(price);
      });
}

void Player::ShowGetMoneyMessage(int price) {
  // Pickups in quick succession add up: three piles of 5 show +$5, +$10 and +$15, not +$5 three
  // times.
  getMoneyNum += price;
  if (!getMoneyText) return;
  platform::Text& text = *getMoneyText;
  text.text = "+$" + std::to_string(getMoneyNum);
  getMoneyMessageSequence.Kill();  // not completed: its reset of the total must not happen
  // A sequence killed in mid-pulse leaves the text enlarged, and the new pulse should start from
  // normal size.
  text.transform().SetLocalScale(Vec3(1.f));
  platform::Ref<Player> self(this);
  namespace Tweens = platform::Tweens;
  // Fades in over 0.1 s while the text swells and shrinks for 0.4 s, then fades out from 0.6 s to
  // 0.9 s. The handle is kept so that the next pickup can cut it short.
  getMoneyMessageSequence =
      Tweens::CreateSequence()
          .SetEase(Ease::Linear)
          .Insert(0.f, Tweens::Fade(text, 1.f, 0.1f).SetEase(Ease::Linear))
          .Insert(0.f, Tweens::Scale(text.transform(), 1.25f, 0.2f)
                           .SetEase(Ease::Linear)
                           .SetLoops(2, platform::LoopType::Yoyo))
          .Insert(0.6f, Tweens::Fade(text, 0.f, 0.3f))
          .OnComplete([self] {
            // Reached only when 0.9 s pass without another pickup, so the next one starts counting
            // from 0.
            if (self) self->getMoneyNum = 0;
          });
}
