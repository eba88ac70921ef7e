/*
 * Fills one offer row of a dialog by looking its parts up by path on each call, so nothing is kept
 * between calls. ShowOfferBought picks which half of the row is visible, and InitOfferPrice fills
 * the half for an offer not yet bought.
 */
#include "core/OfferRow.h"

#include <string>

#include "core/BaseUtils.h"
#include "core/Config.h"
#include "platform/Require.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using platform::RequireChild;
using platform::RequireComponent;

void ShowOfferBought(platform::SceneObject& row, bool bought) {
  RequireChild(row, "Hired").SetActive(bought);
  RequireChild(row, "Hire").SetActive(!bought);
}

void InitOfferPrice(platform::SceneObject& row, int price, int gold, std::function<void()> buy,
                    std::function<void()> lookAds) {
  // Gold equal to the price is enough: 500 gold buys an offer of 500, 499 does not.
  const bool affordable = gold >= price;
  auto& label = RequireComponent<platform::Text>(RequireChild(row, "Hire/Upgrade/Text"));
  label.text = "$" + std::to_string(price);
  label.color = affordable ? ColorW::White : ColorW::Red;
  auto& upgrade = RequireComponent<platform::Button>(RequireChild(row, "Hire/Upgrade"));
  upgrade.SetInteractable(affordable);
  BaseUtils::ResetBtnClickListener(upgrade.onClick, std::move(buy));
  // The advertisement button's interactable state is not touched here, whatever the gold.
  auto& ads = RequireComponent<platform::Button>(RequireChild(row, "Hire/LookAds"));
  BaseUtils::ResetBtnClickListener(ads.onClick, std::move(lookAds));
}
