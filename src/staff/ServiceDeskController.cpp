/*
 * Turns the entry of a body tagged "Player" into a request for the hiring dialog, emitted by name.
 */
#include "staff/ServiceDeskController.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "core/GameEvents.h"
#include "platform/Engine.h"

void ServiceDeskController::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().CompareTag("Player")) GameEvents::Of(engine()).dialogWanted.Emit("ServiceDeskDialog");
}
