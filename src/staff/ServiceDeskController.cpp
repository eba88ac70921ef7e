/*
 * Asks the UI manager for the hiring dialog when the player enters the trigger.
 */
#include "staff/ServiceDeskController.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "ui/UiManager.h"

void ServiceDeskController::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().CompareTag("Player")) UiManager::Require().ShowServiceDeskDialog();
}
