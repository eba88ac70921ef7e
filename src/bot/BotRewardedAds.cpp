/*
 * Each frame after nextWatch_ is reached, looks at the service desk dialog, then the warehouse
 * dialog, and queues at most one ad tap.
 */
#include "bot/BotRewardedAds.h"

#include "bot/TapButton.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UiManager.h"

bool BotRewardedAds::BeforeFrame() {
  const UiManager* ui = UiManager::Instance();
  if (!ui || engine_.time.time < nextWatch_) return false;
  for (platform::SceneObject* dialog : {ui->ServiceDeskDialog(), ui->WarehouseDialog()}) {
    if (!dialog || !DialogFullyOpen(*dialog)) continue;
    platform::SceneObject* rows = dialog->Find("Content/ListContent");
    // With no tappable offer here the other dialog gets its turn, and nextWatch_ stays due, so the
    // search repeats next frame.
    if (!rows || !TapFirstOffer(*rows)) continue;
    ++tapped_;
    nextWatch_ = engine_.time.time + WatchEverySeconds;
    return true;
  }
  return false;
}

bool BotRewardedAds::TapFirstOffer(const platform::SceneObject& rows) {
  // A row already bought hides its offer, so the first rows of a growing store often have none.
  for (int r = 0; r < rows.childCount(); ++r) {
    platform::Button* lookAds = ButtonAt(*rows.GetChild(r), "Hire/LookAds");
    if (lookAds && TapButton(engine_, *lookAds)) return true;
  }
  return false;
}
