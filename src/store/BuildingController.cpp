#include "store/BuildingController.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GoldNum.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/MeshEffects.h"
#include "platform/Require.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "settings/AudioManager.h"
#include "store/DataManager.h"

using platform::ContentError;
using platform::RequireChild;
using platform::RequireComponent;
using platform::SceneObject;

namespace {

std::string GoldText(int amount) { return GoldNum(std::to_string(amount)).GoldCountText(); }

GameManager& Gold() { return GameManager::Require(); }

}  // namespace

void BuildingController::Start() {
  FindParts();
  if (fullCost < 0) fullCost = requiredCost;
  AddLooks();
  InitNeed();
  InitStates(false);
  if (requiredCost < 0)
    throw ContentError(gameObject().Path() + ": requiredCost " + std::to_string(requiredCost) + " is negative");
}

void BuildingController::FindParts() {
  const SceneObject& self = gameObject();
  SceneObject& canvasObject = RequireChild(self, "Canvas");
  canvas.Reset(&canvasObject);
  mode.Reset(&RequireChild(self, "Mode"));
  progress.Reset(&RequireComponent<platform::Image>(RequireChild(canvasObject, "Progress")));
  goldText.Reset(&RequireComponent<platform::Text>(RequireChild(canvasObject, "Gold/Text")));
  if (trigger) return;
  for (auto* c : self.GetComponents<platform::Collider>())
    if (c->isTrigger) {
      trigger.Reset(c);
      break;
    }
}

void BuildingController::AddLooks() {
  if (!preview) preview.Reset(&canvas->AddComponent<platform::MeshPreview>());
  preview->source = mode;
  preview->fill = PaidShare();
  if (!burst) burst.Reset(&gameObject().AddComponent<platform::ConfettiBurst>());
}

float BuildingController::PaidShare() const {
  if (fullCost <= 0) return 0.f;
  return std::clamp(1.f - float(requiredCost) / float(fullCost), 0.f, 1.f);
}

void BuildingController::InitNeed() {
  if (goldText) goldText->text = GoldText(requiredCost);
}

void BuildingController::InitStates(bool isAnim) {
  switch (states) {
    case BuildingStates::NotShow:
      ShowForm(false, false, true, false);
      break;
    case BuildingStates::NeedGold:
      ShowForm(false, true, true, true);
      if (isAnim) PopIn(*canvas, PriceTagScale);
      break;
    case BuildingStates::Show:
      // Shrunk before it shows, so that its obstacles come on cutting no ground and the navigation rebuilds the
      // tiles under it once, when it has its full size.
      if (isAnim) mode->transform().SetLocalScale(platform::Vec3(0.f));
      ShowForm(true, false, false, false);
      if (isAnim) PopIn(*mode, 1.f);
      if (isAnim && burst) burst->Play(engine().time.time);
      break;
  }
}

void BuildingController::ShowForm(bool modeShown, bool canvasShown, bool colliderOn, bool triggerOn) {
  mode->SetActive(modeShown);
  canvas->SetActive(canvasShown);
  if (collider) collider->SetEnabled(colliderOn);
  if (trigger) trigger->SetEnabled(triggerOn);
}

void BuildingController::PopIn(SceneObject& part, float scale) {
  platform::Tweens::KillTweensOf(part.transform());
  part.transform().SetLocalScale(platform::Vec3(0.f));
  auto& pop = platform::Tweens::Scale(part.transform(), scale, PopInSeconds).SetEase(platform::Ease::OutBack);
  // The navigation does not follow a scale, and a floor or obstacle scaled to nothing changes no ground: once they
  // have their full size, the ground under the floors and the obstacles (which an obstacle turned off and on again
  // marks) is baked again.
  const bool floors = part.GetComponentInChildren<platform::NavFloor>() != nullptr;
  if (!floors && !part.GetComponentInChildren<platform::NavObstacle>()) return;
  platform::Ref<SceneObject> model(&part);
  pop.OnComplete([model, floors] {
    if (!model) return;
    if (floors) platform::Engine::Get().System<platform::Navigation>().FloorsChanged();
    for (platform::NavObstacle* obstacle : model->GetComponentsInChildren<platform::NavObstacle>()) {
      obstacle->SetEnabled(false);
      obstacle->SetEnabled(true);
    }
  });
}

void BuildingController::UnlockGround() {
  states = BuildingStates::NeedGold;
  InitStates(true);
}

void BuildingController::Show() {
  states = BuildingStates::Show;
  InitStates(true);
  Init();
}

void BuildingController::Init() { SaveShopLayout(); }

void BuildingController::SaveShopLayout() const {
  SceneObject* shop = Shop();
  if (shop) DataManager::Require().SaveShopData(*shop);
}

SceneObject* BuildingController::Shop() const {
  SceneObject* group = gameObject().parent();
  return group ? group->parent() : nullptr;
}

void BuildingController::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player") || !progress) return;
  playerOn_ = true;
  StartCountDown();
}

void BuildingController::OnTriggerExit(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player") || !progress) return;
  playerOn_ = false;
  StopRoutine(awaitGold_);
  // Killed rather than only paused: a paused fill is never resumed, the next visit starts a new one.
  progressTweener.Kill();
  progressTweener = platform::Tweens::FillAmount(*progress, 0.f, 0.1f).SetEase(platform::Ease::Flash);
  StopConsume();
}

void BuildingController::StartCountDown() {
  progressTweener.Kill();
  progress->SetFillAmount(0.f);
  progressTweener = platform::Tweens::FillAmount(*progress, 1.f, Config::UseMoneyCountDownTime)
                        .SetEase(platform::Ease::Linear)
                        .OnComplete([this] { StartConsume(); });
}

void BuildingController::AwaitGold() {
  if (!playerOn_ || states != BuildingStates::NeedGold || !progress) return;
  StopRoutine(awaitGold_);
  awaitGold_ = StartRoutine(CountDownWhenGoldArrives());
}

platform::Routine BuildingController::CountDownWhenGoldArrives() {
  while (Gold().GoldCoinNum() < 1) co_await platform::NextFrame();
  StartCountDown();
}

void BuildingController::StartConsume() {
  const int balance = Gold().GoldCoinNum();
  // A negative price (broken content, reported at start) takes nothing and reveals nothing.
  if (requiredCost < 0) return;
  if (balance < 1) return AwaitGold();
  if (requiredCost == 0) {
    Show();
    return;
  }
  const bool paysAll = balance >= requiredCost;
  const int amount = paysAll ? requiredCost : balance;
  const int changeSpeed = std::min(amount, MaxPayments);
  std::function<void()> callback;
  if (paysAll) callback = [this] { Show(); };
  consume = StartRoutine(Change(requiredCost, -amount, changeSpeed, goldText, std::move(callback)));
}

void BuildingController::StopConsume() {
  if (!isOpenIEnumerator) return;
  StopRoutine(consume);
  SaveShopLayout();
}

platform::Routine BuildingController::Change(int oldMoney, int addNum, int change_speed,
                                             platform::Ref<platform::Text> text, std::function<void()> callback) {
  isOpenIEnumerator = true;
  co_await platform::WaitForSeconds(FirstPaymentDelay);
  if (change_speed > 0) {
    const double time = PaymentSeconds / change_speed;
    const int divisor = addNum / change_speed;
    const int remainder = addNum - divisor * change_speed;
    for (int i = 0; i < change_speed; ++i) {
      const int planned = divisor + (i == change_speed - 1 ? remainder : 0);
      // Another purchase may have spent the gold since the amount was fixed: take no more than is there.
      const int payment = -std::min(-planned, Gold().GoldCoinNum());
      oldMoney += payment;
      Pay(payment, oldMoney);
      if (text) text->text = GoldText(oldMoney);
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayUseMoneyAudio(0.3f);
      co_await platform::WaitForSeconds(time);
    }
  }
  if (callback && requiredCost == 0) callback();
  isOpenIEnumerator = false;
  // The balance ran out before the price: gold that comes while the shop keeper still stands here pays on.
  AwaitGold();
}

// The balance and the price fall in one save-store transaction, so that a crash between two payments loses nothing.
// The layout is saved first: a shop it cannot save (no layout store) takes no gold.
void BuildingController::Pay(int payment, int remainingCost) {
  Gold().SpendGold(-payment, [&] {
    requiredCost = remainingCost;
    SaveShopLayout();
  });
  if (preview) preview->fill = PaidShare();
}
