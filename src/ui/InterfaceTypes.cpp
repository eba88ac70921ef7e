/*
 * Makes the interface components and the dialog handlers reachable from the content by name. The
 * first part binds four component types to their type names and content fields; the second
 * registers UiManager's show and hide methods under the names that dialog buttons call. Content
 * that uses one of these names depends on its exact spelling here.
 */
#include "ui/InterfaceTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"
#include "ui/GamepadController.h"
#include "ui/GuideHand.h"
#include "ui/NextGoalGuide.h"
#include "ui/UiManager.h"

// The cast on HideWarehouseDialog selects the overload that takes no arguments, the same form as a
// plain button call.
void RegisterInterfaceTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  // GamepadController looks for "SettingButton" under uiContent, so the pad's Start button does
  // nothing while uiContent is empty.
  registry.Register<UiManager>("UiManager")
      .Field("uiContent", &UiManager::uiContent)
      .Field("goldCoinText", &UiManager::goldCoinText)
      .Field("moneyTarget", &UiManager::moneyTarget)
      .Field("moneyBg", &UiManager::moneyBg)
      .Field("guide", &UiManager::guide)
      .Field("dialogShowTime", &UiManager::dialogShowTime)
      .Field("dialogFadeValue", &UiManager::dialogFadeValue);
  registry.Register<NextGoalGuide>("NextGoalGuide")
      .Field("arrow", &NextGoalGuide::arrow)
      .Field("spot", &NextGoalGuide::spot)
      .Field("arrowDistance", &NextGoalGuide::arrowDistance)
      .Field("experiencedBuildings", &NextGoalGuide::experiencedBuildings)
      .Field("idleSeconds", &NextGoalGuide::idleSeconds)
      .Field("fadeSeconds", &NextGoalGuide::fadeSeconds)
      .Field("arrivedDistance", &NextGoalGuide::arrivedDistance);
  // focusScale multiplies the button's own scale, so 1 would leave the focus unmarked and a
  // smaller value would shrink the button.
  registry.Register<GamepadController>("GamepadController").Field("focusScale", &GamepadController::focusScale);
  // The RectTransform is needed on the hand itself, since the circle is made by moving its
  // anchored position.
  registry.Register<GuideHand>("GuideHand")
      .Requires<platform::RectTransform>()
      .Field("radius", &GuideHand::radius)
      .Field("turnSeconds", &GuideHand::turnSeconds);
  // The dialog buttons of the content call these.
  platform::EventMethods::Global()
      .Register("ShowDialog", &UiManager::ShowDialog)
      .Register("HideDialog", &UiManager::HideDialog)
      .Register("HideWarehouseDialog", static_cast<void (UiManager::*)()>(&UiManager::HideWarehouseDialog))
      .Register("ShowSettingDialog", &UiManager::ShowSettingDialog)
      .Register("HideSettingDialog", &UiManager::HideSettingDialog)
      .Register("ShowServiceDeskDialog", &UiManager::ShowServiceDeskDialog)
      .Register("HideServiceDeskDialog", &UiManager::HideServiceDeskDialog)
      .Register("ShowSignInDialog", &UiManager::ShowSignInDialog)
      .Register("HideSignInDialog", &UiManager::HideSignInDialog)
      .Register("ShowDailyTaskDialog", &UiManager::ShowDailyTaskDialog)
      .Register("HideDailyTaskDialog", &UiManager::HideDailyTaskDialog);
}
