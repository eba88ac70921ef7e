/*
 * Splits an amount of money over pooled copies of the game manager's template and throws each
 * along an arc to the floor. Drop prices and places a pile, Fly starts its tween, and the tween's
 * completion calls Land. Until Land changes the tag, the player's search for "GroundMoney" passes
 * the pile by, so it cannot be collected in mid-air.
 */
#include "player/MoneyPiles.h"

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "player/Price.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

platform::Animator* PileAnimator(const SceneObject& pile) {
  if (auto* animator = pile.GetComponent<platform::Animator>()) return animator;
  return pile.GetComponentInChildren<platform::Animator>(true);
}

void Land(SceneObject& pile) {
  if (auto* animator = PileAnimator(pile)) {
    animator->SetEnabled(true);
    const float length = BaseUtils::GetAnimationLengthByName(*animator, "Money");
    // A random phase, so that the piles on the floor do not move in step.
    animator->Play("Money", 0, platform::Engine::Get().random.Range(0.f, length));
  }
  pile.SetTag("GroundMoney");
}

void Fly(SceneObject& pile, Vec3 landing) {
  // The tween outlives this call, so it keeps a Ref that is tested on arrival instead of a bare
  // reference to the pile.
  platform::Ref<SceneObject> flying(&pile);
  platform::Tweens::Path(pile.transform(), BaseUtils::CreateBallPath(pile.transform().position(), landing, MoneyPiles::ArcHeight),
                         MoneyPiles::FlightSeconds)
      .SetEase(platform::Ease::Flash)
      .OnComplete([flying] {
        if (flying) Land(*flying);
      });
}

}  // namespace

void MoneyPiles::Drop(const SceneObject& dropper, int amount, int count, const std::function<Vec3()>& landingSpot) {
  if (count <= 0) return;
  GameManager& game = GameManager::Require();
  SceneObject* templ = game.MoneyTemplate();
  if (!templ) throw platform::ContentError("GameManager has no money template for " + dropper.Path() + " to drop");
  platform::RequireComponent<Price>(*templ);
  // With amount 100 and count 3 the share is 33 and the remainder 1: the piles are worth 33, 33
  // and 34, which add up to 100 again.
  const int share = amount / count;
  const int remainder = amount % count;
  for (int i = 0; i < count; ++i) {
    SceneObject& pile = *ObjectPool::Instance().Spawn(templ, templ->name(), game.Content());
    // The trail is off while the pile jumps to its start, so that it draws no streak from where it was.
    SceneObject* trail = pile.Find("Trail");
    if (trail) trail->SetActive(false);
    pile.transform().SetPosition(dropper.transform().position() + Vec3(0.f, 1.f, 0.f));
    if (trail) trail->SetActive(true);
    pile.SetTag("AirMoney");
    // Written on every spawn, since a pile from the pool still carries the price of its last use.
    platform::RequireComponent<Price>(pile).price = share + (i == count - 1 ? remainder : 0);
    if (auto* animator = PileAnimator(pile)) animator->SetEnabled(false);
    Fly(pile, landingSpot());
  }
}
