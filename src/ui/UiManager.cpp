/*
 * Turns the game's announcements into what the player sees: named dialogs, flying coins, the
 * balance and the state of the ad buttons. The manager collects the scene's dialogs and their ad
 * buttons once when it wakes, then connects to the events; later calls look dialogs up in that
 * list by name. Gold carried by a coin is paid when the coin's tween completes, so the payment
 * sits in the completion callbacks. The callbacks of flights and of the guide hold a reference to
 * the manager and check it, since it may be gone by the time they run.
 */
#include "ui/UiManager.h"

#include <algorithm>

#include <string>

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GoldNum.h"
#include "core/LoadingManager.h"
#include "core/ObjectPool.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Require.h"
#include "platform/SceneObject.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "player/Player.h"
#include "settings/AudioManager.h"
#include "store/CommodityCounter.h"
#include "warehouse/WarehouseManager.h"

using platform::Ease;
using platform::SceneObject;
using platform::SequenceHandle;
using platform::Vec3;
namespace Tweens = platform::Tweens;

void UiManager::Awake() {
  Singleton<UiManager>::Awake();
  // A second manager stops here, before it connects to any event; otherwise one pickup would
  // launch two coins and be paid twice.
  if (Instance() != this) return;
  FindDialogs();
  // The sign-in dialog is looked up in the list that FindDialogs has just filled, so these two
  // steps cannot be swapped.
  if (SceneObject* button = SignInDialog() ? SignInDialog()->Find("Content/Double") : nullptr)
    signInAdsBtn.Reset(button->GetComponent<platform::Button>());
  ListenToTheGame();
  Adaptive();
  if (const GameManager* game = GameManager::Instance()) RefreshGoldCoinNum(game->GoldCoinNum());
}

void UiManager::FindDialogs() {
  const platform::Scene* scene = gameObject().scene();
  if (!scene) return;
  for (Dialog* dialog : ::FindDialogs(*scene)) {
    // The manager's timing replaces the dialog's own, which lets PresentCounter use the same value
    // as the time a dialog takes to close.
    dialog->showTime = dialogShowTime;
    dialog->fadeValue = dialogFadeValue;
    dialogs_.emplace_back(dialog);
    // The "Loading" child alone marks an ad button. A new one needs no registration, but a button
    // added after this walk is not refreshed.
    for (platform::Button* button : dialog->gameObject().GetComponentsInChildren<platform::Button>(true))
      if (button->gameObject().Find("Loading")) adButtons_.emplace_back(button);
  }
}

void UiManager::ListenToTheGame() {
  GameEvents& events = GameEvents::Of(engine());
  events.goldChanged.Connect(*this, [this](int balance) { RefreshGoldCoinNum(balance); });
  events.moneyCollected.Connect(
      *this, [this](int price, const std::function<void()>& pay) { CreateFlyMoney(price, pay); });
  events.rewardOwed.Connect(*this, [this](int gold) { CreateOwedMoney(gold); });
  events.adReadinessChanged.Connect(*this, [this] { RefreshAdsButton(); });
  events.dialogWanted.Connect(*this, [this](const std::string& name) { ShowDialog(name); });
  events.dialogUnwanted.Connect(*this, [this](const std::string& name) { HideDialog(name); });
  events.commodityUnlocked.Connect(
      *this, [this](SceneObject* shop, CommodityType type) { HideWarehouseDialog(shop, type); });
}

Dialog* UiManager::FindDialog(std::string_view name) const {
  // An empty reference is skipped. If two dialogs shared a name, the first in the list would
  // answer.
  for (const auto& dialog : dialogs_)
    if (dialog && dialog->DialogName() == name) return dialog.get();
  return nullptr;
}

SceneObject* UiManager::DialogObject(std::string_view name) const {
  Dialog* dialog = FindDialog(name);
  return dialog ? &dialog->gameObject() : nullptr;
}

void UiManager::Start() {
  if (engine().saveStore().LoadBool(Key::FirstGame, true)) ShowGuide();
  RefreshAdsButton();
}

void UiManager::Adaptive() {
  SceneObject* canvas = uiContent ? uiContent->parent() : nullptr;
  auto* scaler = canvas ? canvas->GetComponent<platform::CanvasScaler>() : nullptr;
  const platform::Screen& screen = engine().screen;
  // Noted before the scaler check, so that a scene without a scaler does not make Update call this
  // again on every frame.
  adaptedScreen_ = {float(screen.width), float(screen.height)};
  if (!scaler) return;
  scaler->referenceResolution = AdaptiveReference(screen.width, screen.height);
  scaler->matchWidthOrHeight = AdaptiveMatch(screen.width, screen.height);
}

void UiManager::Update() {
  const platform::Screen& screen = engine().screen;
  if (adaptedScreen_ != platform::Vec2(float(screen.width), float(screen.height))) Adaptive();
  // The guide's seconds count only while the player can see it.
  if (guideTween_.IsActive()) AnyDialogShowing() ? guideTween_.Pause() : guideTween_.Play();
}

bool UiManager::AnyDialogShowing() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [](const auto& dialog) { return dialog && dialog->IsShown(); });
}

void UiManager::ShowGuide() {
  if (!guide) return;
  guide->SetActive(true);
  platform::Ref<SceneObject> shown = guide;
  platform::Ref<UiManager> self(this);
  // The tween is the guide's clock as well as its growth: pausing it stops the count, and its
  // completion is what clears the first-game flag.
  guideTween_ = Tweens::Scale(guide->transform(), Vec3(1.f), GuideSeconds);
  // A dialog may already be up; without this the clock would run until the next Update pauses it.
  if (AnyDialogShowing()) guideTween_.Pause();
  guideTween_.get()->OnComplete([shown, self] {
    if (shown) shown->SetActive(false);
    if (self) self->engine().saveStore().SaveBool(Key::FirstGame, false);
  });
}

// --- Dialogs ------------------------------------------------------------------------------------------------------

void UiManager::ShowDialog(const std::string& name) {
  Dialog* dialog = FindDialog(name);
  // An unknown name ends here, before any held pointer is lifted and before the click sounds.
  if (!dialog) return;
  dialog->Open();
  // The backdrop takes every new press, but a drag already held would go on steering under the dialog.
  if (auto* pointers = engine().FindSystem<platform::UiSystem>()) pointers->CancelPointers();
  PlayClick();
}

void UiManager::HideDialog(const std::string& name) {
  Dialog* dialog = FindDialog(name);
  if (!dialog) return;
  dialog->Close();
  PlayClick();
}

void UiManager::PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickAudio();
}

void UiManager::ShowWarehouseDialog(const std::vector<CommodityType>& data, SceneObject* shop) {
  WarehouseManager::Require().OfferKinds(data, shop);
}

void UiManager::HideWarehouseDialog() { HideDialog("WarehouseDialog"); }

void UiManager::HideWarehouseDialog(SceneObject* shop, CommodityType type) {
  // Closing comes first, so the dialog goes away for NONE too, and even when the counter lookup
  // below throws.
  HideWarehouseDialog();
  if (type == CommodityType::NONE) return;
  SceneObject* target = nullptr;
  // The search does not stop at a match: of two counters of one kind, the later child is
  // presented. A null shop, or one without "Commoditys", leaves the target null and ends in the
  // throw below.
  if (SceneObject* counters = shop ? shop->Find("Commoditys") : nullptr)
    for (const auto& child : counters->children())
      if (const auto* counter = child->GetComponent<CommodityCounter>(); counter && counter->commodityType == type)
        target = child.get();
  if (!target) throw platform::ContentError("找不到对应商品柜台");
  PresentCounter(*target);
}

// Each step is started by the end of the one before, so lengthening one delays everything after
// it. With the default dialog time the player is released after 0.3 s for the dialog, 1 s of
// camera, 0.35 s of growth, 1 s to look and 1 s for the view to return: 3.65 s.
void UiManager::PresentCounter(SceneObject& counter) {
  CameraManager* cameras = CameraManager::Instance();
  platform::Ref<SceneObject> camera = cameras ? cameras->commodityCounterCamera : platform::Ref<SceneObject>();
  platform::Ref<SceneObject> shown(&counter);
  if (camera) camera->transform().SetPosition(counter.transform().position() + Config::CommodityCounterCameraOffset);
  // Looks the player up at each call, because the calls are seconds apart and he may not exist at
  // a later one.
  auto setCanMove = [](bool canMove) {
    if (Player* player = Player::Instance()) player->SetIsCanMove(canMove);
  };
  After(dialogShowTime, [this, camera, shown, setCanMove] {
    setCanMove(false);
    if (camera) camera->SetActive(true);
    After(1.f, [this, camera, shown, setCanMove] {
      if (!shown) {
        setCanMove(true);
        return;
      }
      // Flattened to no width or depth before it is switched on, so that the counter is not seen
      // at full size before it grows. OutBack then carries it slightly past full size before it
      // settles.
      shown->transform().SetLocalScale({0.f, 1.f, 0.f});
      shown->SetActive(true);
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayUnlockAudio();
      platform::Ref<UiManager> self(this);
      Tweens::Scale(shown->transform(), Vec3(1.f), 0.35f).SetEase(Ease::OutBack).OnComplete([self, camera, setCanMove] {
        if (!self) return;
        self->After(1.f, [self, camera, setCanMove] {
          if (camera) camera->SetActive(false);
          self->After(1.f, [setCanMove] { setCanMove(true); });
        });
      });
    });
  });
}

void UiManager::After(float seconds, std::function<void()> then) {
  BaseUtils::DelayByScaleTween(*this, seconds, std::move(then));
}

void UiManager::ShowSettingDialog() { ShowDialog("SettingDialog"); }
void UiManager::HideSettingDialog() { HideDialog("SettingDialog"); }
void UiManager::ShowServiceDeskDialog() { ShowDialog("ServiceDeskDialog"); }
void UiManager::HideServiceDeskDialog() { HideDialog("ServiceDeskDialog"); }
void UiManager::ShowSignInDialog() { ShowDialog("SignInDialog"); }
void UiManager::HideSignInDialog() { HideDialog("SignInDialog"); }
void UiManager::ShowDailyTaskDialog() { ShowDialog("DailyTaskDialog"); }
void UiManager::HideDailyTaskDialog() { HideDialog("DailyTaskDialog"); }

// --- Advertisement buttons ----------------------------------------------------------------------------------------

void UiManager::RefreshAdsButton() {
  for (const auto& button : adButtons_) RefreshAdsStates(button.get());
}

void UiManager::RefreshAdsStates(platform::Button* btn) {
  if (!btn) return;
  // Asked once, so that the button and its "Loading" child cannot show different answers.
  const bool loaded = IsAdLoaded();
  btn->SetInteractable(loaded);
  if (SceneObject* loading = btn->gameObject().Find("Loading")) loading->SetActive(!loaded);
}

bool UiManager::IsAdLoaded() const { return AdsManager::instance && AdsManager::instance->IsLoaded(); }

void UiManager::RefreshGoldCoinNum(int goldCoinNum) {
  if (goldCoinText) goldCoinText->text = GoldNum(std::to_string(goldCoinNum)).GoldCountText();
}

// --- Coins ------------------------------------------------------------------------------------------------------

SceneObject& UiManager::SpawnCoin() {
  // Both kinds of flight rely on the check below: they use uiContent and moneyTarget afterwards
  // without testing them, so spawning has to stay their first step.
  SceneObject* templ = GameManager::Require().UiMoneyTemplate();
  // Without a coin, collected gold would never reach the balance.
  if (!templ || !uiContent || !moneyTarget)
    throw platform::ContentError("UiManager " + gameObject().Path() + " needs a coin template, uiContent and moneyTarget");
  SceneObject* coin = ObjectPool::Instance().Spawn(templ, templ->name(), uiContent.get());
  // The pool keeps the world scale when it re-parents: a coin must take the canvas's scale, and a pooled one may
  // come back from a burst at 1.3.
  coin->transform().SetLocalScale(Vec3(1.f));
  // A new coin has never been laid out; its first layout would replace the position set next.
  if (auto* rect = coin->GetComponent<platform::RectTransform>()) rect->Layout();
  return *coin;
}

void UiManager::CreateFlyMoney(int price, std::function<void()> pay) {
  SceneObject* coin = &SpawnCoin();
  const Player* player = Player::Instance();
  const auto* canvasRect = uiContent->parent() ? uiContent->parent()->GetComponent<platform::RectTransform>() : nullptr;
  // Without a player or a canvas rectangle the coin starts where its layout put it and still
  // flies, so the gold is still paid.
  if (player && canvasRect) {
    const platform::Vec2 p = BaseUtils::WoldToUiPos(player->transform().position(), *canvasRect);
    coin->transform().SetLocalPosition({p.x, p.y, 0.f});
  }
  platform::Ref<SceneObject> flying(coin);
  platform::Ref<UiManager> self(this);
  Tweens::Move(coin->transform(), moneyTarget->transform().position(), 0.65f)
      .OnComplete([self, flying, price, pay = std::move(pay)] {
        if (!self) return;
        // The steps after this line repeat the pulse and the return to the pool from CoinArrived,
        // but not its payment: `pay` adds the gold itself, and CoinArrived would add `price` on
        // top.
        if (!pay) return self->CoinArrived(flying.get(), price);
        self->JitterMoneyBackground();
        pay();
        ObjectPool::Instance().Unspawn(flying.get());
      });
}

void UiManager::CreateManyMoney(int num) { StartBurst(num, false); }

void UiManager::CreateOwedMoney(int num) { StartBurst(num, true); }

void UiManager::StartBurst(int num, bool owed) {
  SceneObject* origin = uiContent ? uiContent->Find("Target") : nullptr;
  if (origin) {
    StartRoutine(CreateManyMoney(origin->transform().position(), num, owed));
  } else if (GameManager* game = GameManager::Instance(); game && owed) {
    game->PayOwedGold(num);
  }
}

platform::Routine UiManager::CreateManyMoney(Vec3 createPos, int num, bool owed) {
  // For 57 the share is 5 and the remainder 7: nine coins carry 45 together and the last carries
  // 12. For 7 the first nine carry 0 and the last all 7, so the burst has ten coins whatever the
  // amount.
  const int shang = num / 10;
  const int yuShu = num % 10;
  for (int i = 0; i < 10; ++i) {
    LaunchBurstCoin(createPos, i == 9 ? shang + yuShu : shang, owed);
    co_await platform::WaitForSeconds(0.035f);
  }
}

void UiManager::LaunchBurstCoin(Vec3 createPos, int amount, bool owed) {
  SceneObject* coin = &SpawnCoin();
  platform::Transform& t = coin->transform();
  // Overrides the unit scale from SpawnCoin, so that the coin grows out of the origin.
  t.SetLocalScale(Vec3(0.f));
  t.SetPosition(createPos);
  // The spread is in canvas units; world x and y of the screen-space canvas are pixels.
  const float pixelsPerUnit = uiContent->transform().lossyScale().x;
  auto& random = engine().random;
  // On a canvas shown at half scale, the 200 units become at most 100 pixels to either side.
  const float dx = random.Range(-BurstSpread, BurstSpread) * pixelsPerUnit;
  const float dy = random.Range(-BurstSpread, BurstSpread) * pixelsPerUnit;
  const Vec3 start = t.position();
  platform::Ref<SceneObject> flying(coin);
  platform::Ref<UiManager> self(this);
  // The coin springs out and grows until 0.2 s, rests until 0.5 s and lands at 0.85 s. The tenth
  // leaves 9 × 0.035 = 0.315 s after the first, so a burst is fully paid after about 1.165 s.
  Tweens::CreateSequence()
      .Insert(0.f, Tweens::Move(t, {start.x + dx, start.y + dy, 0.f}, 0.2f).SetEase(Ease::Linear))
      .Insert(0.f, Tweens::Scale(t, Vec3(1.3f), 0.2f).SetEase(Ease::Linear))
      .Insert(0.5f, Tweens::Move(t, moneyTarget->transform().position(), 0.35f).SetEase(Ease::Linear))
      .OnComplete([self, flying, amount, owed] {
        if (!self) return;
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayGetMoneyAudio(0.4f);
        self->CoinArrived(flying.get(), amount, owed);
      });
}

void UiManager::CoinArrived(SceneObject* coin, int amount, bool owed) {
  JitterMoneyBackground();
  GameManager& game = GameManager::Require();
  // An owed share pays off gold already promised, while any other amount is new gold; the flag has
  // to travel with the coin from StartBurst to here.
  owed ? game.PayOwedGold(amount) : game.AddGoldCoinNum(amount);
  ObjectPool::Instance().Unspawn(coin);
}

void UiManager::JitterMoneyBackground() {
  // Burst coins land about 0.035 s apart and a pulse lasts 0.18 s, so most arrivals find one
  // playing. A new tween begun at 1.03 would swing back to 1.03 and leave the badge enlarged;
  // restarting keeps the first pulse's starting scale.
  if (moneyBgTweener.IsPlaying()) {
    moneyBgTweener.Restart();
    return;
  }
  if (!moneyBg) return;
  moneyBgTweener = Tweens::Scale(moneyBg->transform(), Vec3(1.05f), 0.09f)
                       .SetEase(Ease::Linear)
                       .SetLoops(2, platform::LoopType::Yoyo);
}
