/*
 * Reveals a bought shop area, then moves the areas, counters and decorations listed on it to their
 * offered state.
 */
#include "store/AreaController.h"

#include "platform/SceneObject.h"
#include "settings/AudioManager.h"
#include "store/CounterController.h"

void AreaController::Show() {
  BuildingController::Show();
  // A new area or counter is worth a sound of its own, with the confetti of its pop-in.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUnlockAudio();
  ShowNextArea();
  ShowCounters();
  ShowDecorate();
  // The base Show saved before these offers existed; without this second save a reload would lose
  // them.
  SaveShopLayout();
}

void AreaController::ShowNextArea() {
  for (const auto& next : nextAreas) {
    AreaController* area = next ? next->GetComponent<AreaController>() : nullptr;
    // Offering a bought area again would turn it back to NeedGold.
    if (area && area->States() == BuildingStates::NotShow) area->UnlockGround();
  }
}

void AreaController::ShowCounters() {
  for (const auto& counter : counters) {
    if (!counter) continue;
    counter->SetStates(BuildingStates::NeedGold);
    counter->InitStates(true);
  }
}

void AreaController::ShowDecorate() {
  for (const auto& building : decorar)
    if (building && building->States() == BuildingStates::NotShow) building->UnlockGround();
}
