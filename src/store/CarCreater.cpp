/*
 * Adds up game time each frame and, once the drawn wait is reached, draws the next wait and sends
 * off a pooled car. The car returns itself to the pool when its tween completes.
 */
#include "store/CarCreater.h"

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"

void CarCreater::Start() { countTime = NextInterval(); }

void CarCreater::Update() {
  timer += engine().time.deltaTime;
  if (timer < countTime) return;
  timer = 0.f;
  countTime = NextInterval();
  CreateCar();
}

float CarCreater::NextInterval() { return engine().random.Range(MinInterval, MaxInterval); }

void CarCreater::CreateCar() {
  if (carTemplates.empty()) return;
  const int pick = engine().random.Range(0, static_cast<int>(carTemplates.size()));
  platform::SceneObject* templ = carTemplates[size_t(pick)].get();
  if (!templ) return;
  platform::SceneObject* car = ObjectPool::Instance().Spawn(templ, templ->name(), &gameObject());
  // A reused car may still stand where its last drive ended, at local x 400, and would then have
  // no way left to drive.
  car->transform().SetLocalPosition(platform::Vec3(0.f));
  platform::Ref<platform::SceneObject> driving(car);
  platform::Tweens::LocalMoveX(car->transform(), DriveToX, DriveSeconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([driving] { ObjectPool::Instance().Unspawn(driving.get()); });
}
