#include "player/MoneyPiles.h"

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "player/FloorMoney.h"
#include "player/Price.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {

platform::Animator* PileAnimator(const SceneObject& pile) {
  if (auto* animator = pile.GetComponent<platform::Animator>()) return animator;
  return pile.GetComponentInChildren<platform::Animator>(true);
}

void Fly(SceneObject& pile, Vec3 landing, std::function<void(SceneObject&)> landed) {
  Ref<SceneObject> flying(&pile);
  platform::Tweens::Path(pile.transform(), BaseUtils::CreateBallPath(pile.transform().position(), landing, MoneyPiles::ArcHeight),
                         MoneyPiles::FlightSeconds)
      .SetEase(platform::Ease::Flash)
      .OnComplete([flying, landed = std::move(landed)] {
        if (flying) landed(*flying);
      });
}

platform::Routine ReturnNextFrame(Ref<SceneObject> pile) {
  co_await platform::NextFrame();
  if (pile) ObjectPool::Instance().Unspawn(pile.get());
}

void LandLaid(SceneObject& pile) {
  MoneyPiles::Land(pile);
  if (const FloorMoney* floor = FloorMoney::Instance()) FloorMoney::ShowStack(pile, floor->StackOf(pile));
}

// New money that flew to a lying pile of a crowded floor goes into it, unless the shop keeper has taken that pile
// meanwhile: then it lies there on its own.
// The pile that carried it, now worth nothing, goes back to the pool only on the next frame: taken up again by a drop
// in this frame, it would read, to whoever watches the floor frame by frame, as the same pile still on its way.
void LandOn(SceneObject& pile, const Ref<SceneObject>& target) {
  FloorMoney* floor = FloorMoney::Instance();
  if (!floor || !target || !floor->Merge(pile, *target)) return LandLaid(pile);
  FloorMoney::ShowStack(*target, floor->StackOf(*target));
  floor->StartRoutine(ReturnNextFrame(Ref<SceneObject>(&pile)));
}

}  // namespace

SceneObject& MoneyPiles::Spawn(Vec3 position, int price) {
  GameManager& game = GameManager::Require();
  SceneObject* templ = game.MoneyTemplate();
  if (!templ) throw platform::ContentError("GameManager has no money template");
  platform::RequireComponent<Price>(*templ);
  SceneObject& pile = *ObjectPool::Instance().Spawn(templ, templ->name(), game.Content());
  // The trail is off while the pile jumps to its start, so that it draws no streak from where it was.
  SceneObject* trail = pile.Find("Trail");
  if (trail) trail->SetActive(false);
  pile.transform().SetPosition(position);
  if (trail) trail->SetActive(true);
  FloorMoney::ShowStack(pile, 1);  // a pile back from the pool may have been a tall one
  pile.SetTag("AirMoney");
  platform::RequireComponent<Price>(pile).price = price;
  if (auto* animator = PileAnimator(pile)) animator->SetEnabled(false);
  return pile;
}

void MoneyPiles::Land(SceneObject& pile) {
  if (auto* animator = PileAnimator(pile)) {
    animator->SetEnabled(true);
    const float length = BaseUtils::GetAnimationLengthByName(*animator, "Money");
    // A random phase, so that the piles on the floor do not move in step.
    animator->Play("Money", 0, platform::Engine::Get().random.Range(0.f, length));
  }
  pile.SetTag("GroundMoney");
}

void MoneyPiles::Drop(const SceneObject& dropper, int amount, int count, const std::function<Vec3()>& landingSpot) {
  if (count <= 0) return;
  GameManager& game = GameManager::Require();
  if (!game.MoneyTemplate())
    throw platform::ContentError("GameManager has no money template for " + dropper.Path() + " to drop");
  FloorMoney* floor = FloorMoney::Instance();
  const Vec3 from = dropper.transform().position();
  const int share = amount / count;
  const int remainder = amount % count;
  for (int i = 0; i < count; ++i) {
    const int price = share + (i == count - 1 ? remainder : 0);
    SceneObject& pile = Spawn(from + Vec3(0.f, 1.f, 0.f), price);
    const Vec3 spot = landingSpot();
    SceneObject* target = floor ? floor->JoinTarget(from, spot, price) : nullptr;
    if (!target) {
      if (floor) floor->Lay(pile, spot);
      Fly(pile, spot, LandLaid);
      continue;
    }
    const Vec3 joined = floor->SpotOf(*target);
    floor->Lay(pile, joined);
    Fly(pile, joined, [target = Ref<SceneObject>(target)](SceneObject& flown) { LandOn(flown, target); });
  }
  if (floor) floor->Save();
}
