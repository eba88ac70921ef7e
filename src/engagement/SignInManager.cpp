/*
 * Runs the seven-day sign-in: it loads the record, moves it to the current day, shows it in the
 * dialog and pays claims. InitSignInData is the centre: the start check, the running day check and
 * the dialog's fill hook go through it, and it saves only when something changed, then refreshes
 * the day items, buttons and dot. A claim marks the current day received but leaves the index in
 * place; the index moves on at the first check of a later day. Start calls FindDialogParts first,
 * because the later steps use the references it sets, which may be empty.
 */
#include "engagement/SignInManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/Dialog.h"
#include "core/GameEvents.h"
#include "core/RecordFields.h"
#include "engagement/DialogItems.h"
#include "engagement/EngagementDay.h"
#include "engagement/RewardGold.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using platform::SceneObject;
namespace items = dialog_items;

namespace {

/// Game seconds from start to the day check that may open the dialog.
constexpr float kCheckDelay = 0.5f;
/// The day items' background sprites, by their place in `bgs`.
enum Background { Ordinary = 0, OrdinaryLit = 1, LastDay = 2, LastDayLit = 3 };

/// The latest moment the record has seen.
std::int64_t LatestSeen(const SignInData& record) { return std::max(record.seenTime, record.signInTime); }

/// Whether a dialog or a full-screen ad covers the store, so that the sign-in must wait to open by itself.
bool StoreCovered(platform::Engine& engine, const platform::Scene& scene) {
  const std::vector<Dialog*> dialogs = FindDialogs(scene);
  return std::any_of(dialogs.begin(), dialogs.end(), [](const Dialog* d) { return d->IsShown(); }) ||
         engine.System<platform::AdNetwork>().showing();
}

}  // namespace

void SignInManager::Start() {
  FindDialogParts();
  LoadSignData();
  platform::Ref<SignInManager> self(this);
  Invoke("CheckSignIn", kCheckDelay, [self] {
    if (self) self->CheckSignIn();
  });
  // Shows the dot from the loaded record at once; the delayed check corrects it if a new day has
  // begun.
  CheckRemind();
}

void SignInManager::FindDialogParts() {
  if (icon) remind.Reset(icon->Find("Remind"));
  Dialog* dialog = FindDialog(gameObject(), "SignInDialog");
  signInDialog.Reset(dialog);
  if (dialog) dialog->filling.Connect(*this, [this] { InitSignInData(); });
  content.Reset(dialog ? dialog->gameObject().Find("Content") : nullptr);
  if (!content) return;
  dayContent.Reset(content->Find("Content"));
  doubleReceive.Reset(content->Find("Double"));
  receive.Reset(content->Find("Receive"));
}

// --- The record ---------------------------------------------------------------------------------------------

void SignInManager::LoadSignData() {
  // The record is a copy, so claims never mark the content asset itself.
  mSignInData = signInData ? *signInData : SignInData{};
  LoadStoredRecord(engine().saveStore(), Key::SignInData, mSignInData);
}

void SignInManager::SaveSignData() { engine().saveStore().SaveRecord(Key::SignInData, mSignInData.ToJson()); }

bool SignInManager::TodayClaimed() const {
  const auto index = size_t(mSignInData.index);
  return index < mSignInData.data.size() && mSignInData.data[index].isReceived;
}

// --- The day check ------------------------------------------------------------------------------------------

void SignInManager::InitSignInData() {
  using engagement_day::Utc8Day;
  // A clock set back finds the latest day seen still current: nothing moves on, nothing pays again.
  const std::int64_t now = engagement_day::RecordNow(LatestSeen(mSignInData));
  const bool seenLater = Utc8Day(now) > Utc8Day(mSignInData.seenTime);
  if (seenLater) mSignInData.seenTime = now;
  const bool newDay = Utc8Day(now) > Utc8Day(mSignInData.signInTime);
  const int lastDay = int(mSignInData.data.size()) - 1;
  bool changed = seenLater;
  // The step is one day however long the gap: with index 2 claimed, a player back five days later
  // finds index 3. An unclaimed day stays current.
  if (mSignInData.index < lastDay && newDay && TodayClaimed()) {
    ++mSignInData.index;
    changed = true;
  }
  // A step from index 5 to 6 just above also reaches this test, but day 6 is normally still
  // unclaimed then, so the cycle restarts only on a day after its last claim.
  if (mSignInData.index == lastDay && newDay && TodayClaimed()) {
    mSignInData.index = 0;
    for (SignInDetailsData& day : mSignInData.data) day.isReceived = false;
    changed = true;
  }
  if (changed) SaveSignData();
  RefreshSignInListData();
  CheckRemind();
  if (icon && !TodayClaimed()) icon->SetActive(true);
}

void SignInManager::Update() {
  // A duplicate that is not the singleton must not run checks or save a second copy of the record.
  if (Instance() != this) return;
  if (dayCheck_.Due(engine())) CheckNewDay();
  if (!dialogWaiting_) return;
  const platform::Scene* scene = gameObject().scene();
  if (signInDialog && signInDialog->IsShown()) {
    dialogWaiting_ = false;  // already showing the new day
  } else if (scene && !StoreCovered(engine(), *scene)) {
    // Cleared before CheckSignIn, so the dialog is asked for once per new day and not in each
    // frame.
    dialogWaiting_ = false;
    CheckSignIn();
  }
}

void SignInManager::CheckNewDay() {
  const std::int64_t seen = LatestSeen(mSignInData);
  // Once InitSignInData has stamped the new day, this returns early until the next one: with day
  // 100 seen, a clock on day 99 or 100 stops here.
  if (engagement_day::Utc8Day(engagement_day::RecordNow(seen)) <= engagement_day::Utc8Day(seen)) return;
  InitSignInData();
  dialogWaiting_ = !TodayClaimed();
}

void SignInManager::CheckSignIn() {
  InitSignInData();
  if (TodayClaimed()) {
    if (icon) icon->SetActive(false);
  } else {
    GameEvents::Of(engine()).dialogWanted.Emit("SignInDialog");
  }
}

void SignInManager::CheckRemind() {
  if (remind) remind->SetActive(!TodayClaimed());
}

// --- The dialog ---------------------------------------------------------------------------------------------

void SignInManager::RefreshSignInListData() {
  if (dayContent)
    for (int p = 0; p < dayContent->childCount(); ++p) SetSignInItemData(*dayContent->GetChild(p), p);
  RefreshReceiveBtn();
}

void SignInManager::RefreshReceiveBtn() {
  const bool open = !TodayClaimed();
  if (doubleReceive) doubleReceive->SetActive(open);
  if (receive) receive->SetActive(open);
}

void SignInManager::SetSignInItemData(SceneObject& item, int position) {
  if (position >= int(mSignInData.data.size())) return;
  const SignInDetailsData& day = mSignInData.data[size_t(position)];
  const bool current = position == mSignInData.index;
  items::SetShown(item, "Mask", day.isReceived);
  if (auto* button = item.GetComponent<platform::Button>()) {
    // ReceiveSignInReward takes no position and pays the current day, so a press on another item
    // would claim the wrong one; only the current, unclaimed item responds.
    button->SetInteractable(current && !day.isReceived);
    platform::Ref<SignInManager> self(this);
    BaseUtils::ResetBtnClickListener(button->onClick, [self] {
      if (self) self->ReceiveSignInReward(false);
    });
  }
  const bool lit = day.isReceived || current;
  const bool last = position == int(mSignInData.data.size()) - 1;
  // With seven days, position 6 as the current day gives LastDayLit, sprite 3; position 2, neither
  // claimed nor current, gives Ordinary, sprite 0.
  const int background = last ? (lit ? LastDayLit : LastDay) : (lit ? OrdinaryLit : Ordinary);
  auto* image = item.GetComponent<platform::Image>();
  if (image && size_t(background) < bgs.size()) image->sprite = bgs[size_t(background)];
  if (position < SignInData::Days) items::SetTerm(item, "Title", "Day" + std::to_string(position + 1));
  items::SetText(item, "Num", "+" + std::to_string(day.num));
}

// --- Claims -------------------------------------------------------------------------------------------------

void SignInManager::ReceiveSignInReward(bool isDouble) {
  items::PlayClick();
  // A double claim whose ad ends after the day was already claimed stops here and pays nothing.
  // The list has its own test because an empty one counts as unclaimed.
  if (TodayClaimed() || mSignInData.data.empty()) return;
  SignInDetailsData& day = mSignInData.data[size_t(mSignInData.index)];
  const int amount = isDouble ? day.num * 2 : day.num;
  {
    // The received flag and the owed gold go in together: saved apart, a crash between them could
    // lose the gold or let the day be claimed twice.
    platform::SaveStore::Transaction claim(engine().saveStore());
    day.isReceived = true;
    // With the clock set back, RecordNow returns the latest moment seen, so a claim is never dated
    // before it.
    mSignInData.signInTime = engagement_day::RecordNow(LatestSeen(mSignInData));
    mSignInData.seenTime = mSignInData.signInTime;
    SaveSignData();
    OweRewardGold(amount);
    claim.Commit();
  }
  if (dayContent && mSignInData.index < dayContent->childCount())
    SetSignInItemData(*dayContent->GetChild(mSignInData.index), mSignInData.index);
  RefreshReceiveBtn();
  PayClaim(amount);
  CheckRemind();
  if (icon) icon->SetActive(false);
}

void SignInManager::PayClaim(int amount) {
  Dialog* dialog = signInDialog.get();
  if (!dialog) return FlyRewardGold(amount);
  GameEvents::Of(engine()).dialogUnwanted.Emit("SignInDialog");
  // The gold bursts out as the dialog finishes hiding.
  platform::Tweens::Scale(dialog->transform(), platform::Vec3(1.f), dialog->showTime).OnComplete([amount] {
    // Captures only the amount, so the payout does not depend on the manager still existing.
    FlyRewardGold(amount);
  });
}

void SignInManager::ReceiveSignInRewardDouble() {
  items::PlayClick();
  platform::Ref<SignInManager> self(this);
  if (AdsManager* ads = AdsManager::instance)
    ads->ShowRewardedAd(RewardAdType::DoubleSignIn, *this, [self] {
      if (self) self->ReceiveSignInReward(true);
    });
}
