/*
 * Drives production and its progress bar with one endless tween, so a pile drops as the bar fills
 * up. Start builds the tween paused and releases it for a building already bought; Init starts it
 * over. Landing spots come from random offsets tested with rays against the shop floor.
 */
#include "store/IncomeBuildingController.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Require.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "player/MoneyPiles.h"

using platform::SceneObject;
using platform::Vec3;

void IncomeBuildingController::Start() {
  BuildingController::Start();
  SceneObject& canvasObject = platform::RequireChild(*mode, "ProgressCanvas");
  platform::Image& image =
      platform::RequireComponent<platform::Image>(platform::RequireChild(canvasObject, "ProgressBg/Progress"));
  progressCanvas.Reset(&canvasObject);
  incomeProgress.Reset(&image);
  if (CameraManager::IsInitialized())
    if (SceneObject* camera = CameraManager::Instance()->mainCamera.get())
      canvasObject.transform().SetRotation(camera->transform().rotation());

  image.SetFillAmount(0.f);
  progressTweener = platform::Tweens::FillAmount(image, 1.f, float(Config::IncomeBuildingTime))
                        .SetEase(platform::Ease::Linear)
                        .SetAutoKill(false)
                        .SetLoops(-1, platform::LoopType::Restart)
                        .OnStepComplete([this] { CreateDropMoney(moneyNum, 1); });
  progressTweener.Pause();
  if (states == BuildingStates::Show) progressTweener.Restart();
}

void IncomeBuildingController::Init() {
  BuildingController::Init();
  // Restarted rather than resumed, so the first pile comes after one full
  // Config::IncomeBuildingTime.
  progressTweener.Restart();
}

// The parameter hides the field of the same name; the loop passes the field with a `num` of 1, so
// a single pile carries the whole amount.
void IncomeBuildingController::CreateDropMoney(int moneyNum, int num) {
  MoneyPiles::Drop(gameObject(), moneyNum, num, [this] {
    Vec3 landing = GetMoneyDownPos(transform());
    landing.y = transform().position().y;
    return landing;
  });
}

Vec3 IncomeBuildingController::GetMoneyDownPos(const platform::Transform& target) {
  platform::Engine& e = engine();
  auto& physics = e.System<platform::Physics>();
  const unsigned ground = e.layers.Mask({"ShopGround"});
  const Vec3 p = target.position();
  const float scope = Config::CustomerDropMoneyScope;
  for (int attempt = 0; attempt < MoneyDownPosAttempts; ++attempt) {
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open; as arguments, the two draws could swap between compilers.
    const float dx = e.random.Range(-scope, scope);
    const float dz = e.random.Range(-scope, scope);
    platform::RaycastHit hit;
    // From height 4 the ray reaches down to world y -1, so floor outside that span counts as a
    // miss. The hit only confirms the floor; its point is not used.
    if (physics.Raycast(Vec3(p.x + dx, 4.f, p.z + dz), Vec3(0.f, -1.f, 0.f), hit, 5.f, ground))
      return Vec3(p.x + dx, p.y, p.z + dz);
  }
  return p;
}
