#include "store/IncomeBuildingController.h"

#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "platform/Animator.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "player/Price.h"

using platform::ContentError;
using platform::SceneObject;
using platform::Vec3;

namespace {

platform::Animator* PileAnimator(const SceneObject& pile) {
  if (auto* animator = pile.GetComponent<platform::Animator>()) return animator;
  return pile.GetComponentInChildren<platform::Animator>(true);
}

}  // namespace

void IncomeBuildingController::Start() {
  BuildingController::Start();
  SceneObject* canvasObject = mode->Find("ProgressCanvas");
  SceneObject* bar = canvasObject ? canvasObject->Find("ProgressBg/Progress") : nullptr;
  platform::Image* image = bar ? bar->GetComponent<platform::Image>() : nullptr;
  if (!image)
    throw ContentError("income building " + gameObject().Path() + " has no \"Mode/ProgressCanvas/ProgressBg/Progress\"");
  progressCanvas.Reset(canvasObject);
  incomeProgress.Reset(image);
  if (CameraManager::IsInitialized())
    if (SceneObject* camera = CameraManager::Instance()->mainCamera.get())
      canvasObject->transform().SetRotation(camera->transform().rotation());

  image->SetFillAmount(0.f);
  progressTweener = platform::Tweens::FillAmount(*image, 1.f, float(Config::IncomeBuildingTime))
                        .SetEase(platform::Ease::Linear)
                        .SetAutoKill(false)
                        .SetLoops(-1, platform::LoopType::Restart)
                        .OnStepComplete([this] { CreateDropMoney(moneyNum, 1); });
  progressTweener.Pause();
  if (states == BuildingStates::Show) progressTweener.Restart();
}

void IncomeBuildingController::Init() {
  BuildingController::Init();
  progressTweener.Restart();
}

void IncomeBuildingController::CreateDropMoney(int moneyNum, int num) {
  if (num <= 0) return;
  GameManager* gm = GameManager::Instance();
  SceneObject* templ = gm ? gm->MoneyTemplate() : nullptr;
  if (!templ) throw ContentError("income building " + gameObject().Path() + ": no GameManager money template");
  const int share = moneyNum / num;
  const int remainder = moneyNum % num;
  for (int i = 0; i < num; ++i) {
    SceneObject* pile = ObjectPool::Instance().Spawn(templ, templ->name(), gm->Content());
    SceneObject* trail = pile->Find("Trail");
    if (trail) trail->SetActive(false);
    pile->transform().SetPosition(transform().position() + Vec3(0.f, 1.f, 0.f));
    if (trail) trail->SetActive(true);
    pile->SetTag("AirMoney");
    if (auto* price = pile->GetComponent<Price>()) price->price = share + (i == num - 1 ? remainder : 0);
    if (auto* animator = PileAnimator(*pile)) animator->SetEnabled(false);
    Vec3 landing = GetMoneyDownPos(transform());
    landing.y = transform().position().y;
    FlyPile(*pile, landing);
  }
}

void IncomeBuildingController::FlyPile(SceneObject& pile, Vec3 landing) {
  auto path = BaseUtils::CreateBallPath(pile.transform().position(), landing, DropArcHeight);
  platform::Ref<SceneObject> flying(&pile);
  platform::Tweens::Path(pile.transform(), std::move(path), DropFlightSeconds)
      .SetEase(platform::Ease::Flash)
      .OnComplete([flying] {
        if (flying) LandPile(*flying);
      });
}

void IncomeBuildingController::LandPile(SceneObject& pile) {
  if (auto* animator = PileAnimator(pile)) {
    animator->SetEnabled(true);
    const float length = BaseUtils::GetAnimationLengthByName(*animator, "Money");
    animator->Play("Money", 0, platform::Engine::Get().random.Range(0.f, length));
  }
  pile.SetTag("GroundMoney");
}

Vec3 IncomeBuildingController::GetMoneyDownPos(const platform::Transform& target) {
  platform::Engine& e = engine();
  auto& physics = e.System<platform::Physics>();
  const unsigned ground = e.layers.Mask({"ShopGround"});
  const Vec3 p = target.position();
  const float scope = Config::CustomerDropMoneyScope;
  for (int attempt = 0; attempt < MoneyDownPosAttempts; ++attempt) {
    const float dx = e.random.Range(-scope, scope);
    const float dz = e.random.Range(-scope, scope);
    platform::RaycastHit hit;
    if (physics.Raycast(Vec3(p.x + dx, 4.f, p.z + dz), Vec3(0.f, -1.f, 0.f), hit, 5.f, ground))
      return Vec3(p.x + dx, p.y, p.z + dz);
  }
  return p;
}
