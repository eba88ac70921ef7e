/*
 * Hands out products in two ways that share SpawnProduct and ThrowProduct. For the player,
 * OnEnable builds one paused, endlessly looping fill of the ring; the trigger callbacks restart or
 * pause it, and each completed loop calls the CreateCommodity without arguments. The overload for
 * waiters is called directly and does not touch the ring. Both start the product at the position
 * of "Mode" stored by OnEnable, so the counter must have been enabled before it hands anything
 * out.
 */
#include "store/CommodityCounter.h"

#include <utility>

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "platform/ContentError.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "player/Commodity.h"
#include "player/Player.h"
#include "settings/AudioManager.h"

using platform::ContentError;
using platform::Ease;
using platform::SceneObject;
using platform::Vec3;
namespace Tweens = platform::Tweens;

namespace {

/// The jump of a product: it turns upright in 0.2 s while it follows `path` (local space) in `seconds`.
platform::Sequence& ThrowProduct(SceneObject& product, std::vector<Vec3> path, float seconds) {
  platform::Transform& t = product.transform();
  // Both parts begin at time 0, so the sequence lasts as long as the longer one: 0.35 s for the
  // player's throw, 0.2 s for a waiter's, where turn and flight end together.
  return Tweens::CreateSequence()
      .Insert(0.f, Tweens::LocalRotate(t, Vec3(0.f), 0.2f).SetEase(Ease::Linear))
      .Insert(0.f, Tweens::LocalPath(t, std::move(path), seconds).SetEase(Ease::Linear));
}

}  // namespace

void CommodityCounter::OnEnable() {
  // Enabling the counter again must keep the first tween; a second endless loop would throw extra
  // products.
  if (initialised_) return;
  initialised_ = true;
  canvas.Reset(gameObject().Find("Canvas"));
  SceneObject* ring = canvas ? canvas->Find("Progress") : nullptr;
  progress.Reset(ring ? ring->GetComponent<platform::Image>() : nullptr);
  const SceneObject* mode = gameObject().Find("Mode");
  if (!progress || !mode)
    throw ContentError("CommodityCounter: " + gameObject().Path() + " needs \"Mode\" and \"Canvas/Progress\"");
  modePos = mode->transform().position();
  platform::Ref<CommodityCounter> self(this);
  progressTweener = Tweens::FillAmount(*progress, 1.f, ProgressTime)
                        .SetEase(Ease::Linear)
                        .SetAutoKill(false)
                        .SetLoops(-1, platform::LoopType::Restart)
                        .OnStepComplete([self] {
                          if (self) self->CreateCommodity();
                        });
  progressTweener.Pause();
}

void CommodityCounter::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().CompareTag("Player")) ShowProgress(true);
}

void CommodityCounter::OnTriggerExit(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  ShowProgress(false);
  // ShowProgress restarts the fill even when it hides the ring, so the pause has to follow it. In
  // the reverse order products would keep coming after the player has left.
  progressTweener.Pause();
}

void CommodityCounter::ShowProgress(bool isShow) {
  if (progress) progress->SetFillAmount(0.f);
  if (canvas) canvas->SetActive(isShow);
  progressTweener.Restart();
}

platform::SceneObject* CommodityCounter::GetCommodityModeTemplate() const {
  return GameManager::Require().GetCommodityTemplate(commodityType);
}

SceneObject& CommodityCounter::SpawnProduct(SceneObject& parent) {
  SceneObject* templ = GetCommodityModeTemplate();
  if (!templ) throw ContentError("CommodityCounter: no product template for kind " + std::to_string(int(commodityType)));
  SceneObject& product = *ObjectPool::Instance().Spawn(templ, templ->name(), &parent);
  // A world position, set once the product is under its new parent; the local position the callers
  // read next is therefore the start of the throw in that parent's space.
  product.transform().SetPosition(modePos);
  Commodity* commodity = product.GetComponent<Commodity>();
  // Searched for first, because a product from the pool may already carry the component from an
  // earlier use.
  if (!commodity) commodity = &product.AddComponent<Commodity>();
  commodity->type = commodityType;
  return product;
}

void CommodityCounter::CreateCommodity() {
  Player* player = Player::Instance();
  if (!player || !player->Content()) return;
  player->SetServeStates(true);
  SceneObject& product = SpawnProduct(*player->Content());
  const float h = player->GetCommodityHeight(product);
  const auto path = BaseUtils::CreateBallPath(product.transform().localPosition(), {0.f, h, 0.f}, 4.f);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPickUpAudio(0.45f);
  ThrowProduct(product, path, 0.35f);
}

void CommodityCounter::CreateCommodity(std::function<void()> start, SceneObject& content,
                                       std::vector<platform::Ref<SceneObject>>& waiterCommodity,
                                       std::function<void()> end) {
  if (start) start();
  SceneObject& product = SpawnProduct(content);
  // Entered before the throw, so the list already counts a product that is still in the air; `end`
  // is what tells that it landed.
  waiterCommodity.emplace_back(&product);
  const auto path = BaseUtils::CreateBallPath(product.transform().localPosition(), {0.f, Config::CommodityHeight, 0.f}, 2.f);
  ThrowProduct(product, path, 0.2f).OnComplete([end = std::move(end)] {
    if (end) end();
  });
}
