#pragma once
// The service desk: a trigger volume on the shop floor that opens the waiter hiring dialog when the shop keeper
// steps on it. Stepping off leaves the dialog open.
#include "platform/Component.h"

class ServiceDeskController : public platform::ComponentOf<ServiceDeskController> {
 public:
  /// A body tagged "Player": UiManager.ShowServiceDeskDialog.
  void OnTriggerEnter(platform::Collider& other) override;
};
