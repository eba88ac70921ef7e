#include "ui/UiManager.h"

#include <string>

#include "core/BaseUtils.h"
#include "core/GameManager.h"
#include "core/GoldNum.h"
#include "core/LoadingManager.h"
#include "core/ObjectPool.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using platform::Ease;
using platform::SceneObject;
using platform::Vec3;
namespace Tweens = platform::Tweens;

void UiManager::Awake() {
  Singleton<UiManager>::Awake();
  Adaptive();
  if (const GameManager* game = GameManager::Instance()) RefreshGoldCoinNum(game->GoldCoinNum());
}

void UiManager::Adaptive() {
  SceneObject* canvas = uiContent ? uiContent->parent() : nullptr;
  auto* scaler = canvas ? canvas->GetComponent<platform::CanvasScaler>() : nullptr;
  if (!scaler) return;
  const int height = engine().screen.height;
  scaler->referenceResolution = {1080.f, float(height)};
  scaler->matchWidthOrHeight = AdaptiveMatch(height);
}

void UiManager::RefreshGoldCoinNum(int goldCoinNum) {
  if (goldCoinText) goldCoinText->text = GoldNum(std::to_string(goldCoinNum)).GoldCountText();
}

// --- Coins ------------------------------------------------------------------------------------------------------

SceneObject* UiManager::SpawnCoin() {
  SceneObject* templ = GameManager::Require().UiMoneyTemplate();
  // Without a coin, collected gold would never reach the balance.
  if (!templ || !uiContent || !moneyTarget)
    throw platform::ContentError("UiManager " + gameObject().Path() + " needs a coin template, uiContent and moneyTarget");
  SceneObject* coin = ObjectPool::Instance().Spawn(templ, templ->name(), uiContent.get());
  // A new coin has never been laid out; its first layout would replace the position set next.
  if (auto* rect = coin->GetComponent<platform::RectTransform>()) rect->Layout();
  return coin;
}

void UiManager::CreateFlyMoney(int price) {
  SceneObject* coin = SpawnCoin();
  if (!coin) return;
  const Player* player = Player::Instance();
  const auto* canvasRect = uiContent->parent() ? uiContent->parent()->GetComponent<platform::RectTransform>() : nullptr;
  if (player && canvasRect) {
    const platform::Vec2 p = BaseUtils::WoldToUiPos(player->transform().position(), *canvasRect);
    coin->transform().SetLocalPosition({p.x, p.y, 0.f});
  }
  platform::Ref<SceneObject> flying(coin);
  platform::Ref<UiManager> self(this);
  Tweens::Move(coin->transform(), moneyTarget->transform().position(), 0.65f).OnComplete([self, flying, price] {
    if (self) self->CoinArrived(flying.get(), price);
  });
}

void UiManager::CreateManyMoney(int num) {
  SceneObject* origin = uiContent ? uiContent->Find("Target") : nullptr;
  if (!origin) return;
  StartRoutine(CreateManyMoney(origin->transform().position(), num));
}

platform::Routine UiManager::CreateManyMoney(Vec3 createPos, int num) {
  const int shang = num / 10;
  const int yuShu = num % 10;
  for (int i = 0; i < 10; ++i) {
    LaunchBurstCoin(createPos, i == 9 ? shang + yuShu : shang);
    co_await platform::WaitForSeconds(0.035f);
  }
}

void UiManager::LaunchBurstCoin(Vec3 createPos, int amount) {
  SceneObject* coin = SpawnCoin();
  if (!coin) return;
  platform::Transform& t = coin->transform();
  t.SetLocalScale(Vec3(0.f));
  t.SetPosition(createPos);
  // The spread is in canvas units; world x and y of the screen-space canvas are pixels.
  const float pixelsPerUnit = uiContent->transform().lossyScale().x;
  auto& random = engine().random;
  const float dx = random.Range(-BurstSpread, BurstSpread) * pixelsPerUnit;
  const float dy = random.Range(-BurstSpread, BurstSpread) * pixelsPerUnit;
  const Vec3 start = t.position();
  platform::Ref<SceneObject> flying(coin);
  platform::Ref<UiManager> self(this);
  Tweens::CreateSequence()
      .Insert(0.f, Tweens::Move(t, {start.x + dx, start.y + dy, 0.f}, 0.2f).SetEase(Ease::Linear))
      .Insert(0.f, Tweens::Scale(t, Vec3(1.3f), 0.2f).SetEase(Ease::Linear))
      .Insert(0.5f, Tweens::Move(t, moneyTarget->transform().position(), 0.35f).SetEase(Ease::Linear))
      .OnComplete([self, flying, amount] {
        if (!self) return;
        // The money sound (volume 0.4) plays here.
        self->CoinArrived(flying.get(), amount);
      });
}

void UiManager::CoinArrived(SceneObject* coin, int amount) {
  JitterMoneyBackground();
  GameManager::Require().AddGoldCoinNum(amount);
  ObjectPool::Instance().Unspawn(coin);
}

void UiManager::JitterMoneyBackground() {
  if (moneyBgTweener.IsPlaying()) {
    moneyBgTweener.Restart();
    return;
  }
  if (!moneyBg) return;
  moneyBgTweener = Tweens::Scale(moneyBg->transform(), Vec3(1.05f), 0.09f)
                       .SetEase(Ease::Linear)
                       .SetLoops(2, platform::LoopType::Yoyo);
}
