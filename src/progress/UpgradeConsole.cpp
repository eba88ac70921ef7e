/*
 * Asks for the upgrade dialog by event whenever a collider tagged "Player" enters the trigger,
 * ignoring other colliders.
 */
#include "progress/UpgradeConsole.h"

#include "core/GameEvents.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

void UpgradeConsole::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().CompareTag("Player")) GameEvents::Of(engine()).dialogWanted.Emit("UpgradeDialog");
}
