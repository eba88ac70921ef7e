#include "engagement/SignInManager.h"

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/Dialog.h"
#include "core/GameEvents.h"
#include "core/RecordFields.h"
#include "engagement/DialogItems.h"
#include "engagement/RewardGold.h"
#include "platform/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using platform::SceneObject;
namespace items = dialog_items;

namespace {

/// Game seconds from start to the day check that may open the dialog.
constexpr float kCheckDelay = 0.5f;
/// The day items' background sprites, by their place in `bgs`.
enum Background { Ordinary = 0, OrdinaryLit = 1, LastDay = 2, LastDayLit = 3 };

bool IsSameUtc8Day(std::int64_t stamp) {
  return BaseUtils::IsOneDay(BaseUtils::GetDateTime(std::to_string(stamp)),
                             BaseUtils::GetDateTime(std::to_string(BaseUtils::GetTimeStamp(true))));
}

}  // namespace

void SignInManager::Start() {
  FindDialogParts();
  LoadSignData();
  platform::Ref<SignInManager> self(this);
  Invoke("CheckSignIn", kCheckDelay, [self] {
    if (self) self->CheckSignIn();
  });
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
  const bool newDay = !IsSameUtc8Day(mSignInData.signInTime);
  const int lastDay = int(mSignInData.data.size()) - 1;
  bool changed = false;
  if (mSignInData.index < lastDay && newDay && TodayClaimed()) {
    ++mSignInData.index;
    changed = true;
  }
  if (mSignInData.index == lastDay && newDay && TodayClaimed()) {
    mSignInData.index = 0;
    for (SignInDetailsData& day : mSignInData.data) day.isReceived = false;
    SaveSignData();
    RefreshSignInListData();
    return;
  }
  if (changed) SaveSignData();
  RefreshSignInListData();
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
    button->SetInteractable(current && !day.isReceived);
    platform::Ref<SignInManager> self(this);
    BaseUtils::ResetBtnClickListener(button->onClick, [self] {
      if (self) self->ReceiveSignInReward(false);
    });
  }
  const bool lit = day.isReceived || current;
  const bool last = position == int(mSignInData.data.size()) - 1;
  const int background = last ? (lit ? LastDayLit : LastDay) : (lit ? OrdinaryLit : Ordinary);
  auto* image = item.GetComponent<platform::Image>();
  if (image && size_t(background) < bgs.size()) image->sprite = bgs[size_t(background)];
  if (position < SignInData::Days) items::SetTerm(item, "Title", "Day" + std::to_string(position + 1));
  items::SetText(item, "Num", "+" + std::to_string(day.num));
}

// --- Claims -------------------------------------------------------------------------------------------------

void SignInManager::ReceiveSignInReward(bool isDouble) {
  items::PlayClick();
  if (TodayClaimed() || mSignInData.data.empty()) return;
  SignInDetailsData& day = mSignInData.data[size_t(mSignInData.index)];
  const int amount = isDouble ? day.num * 2 : day.num;
  {
    platform::SaveStore::Transaction claim(engine().saveStore());
    day.isReceived = true;
    mSignInData.signInTime = BaseUtils::GetTimeStamp(true);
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
