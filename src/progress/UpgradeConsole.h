#pragma once
// The upgrade console by the entrance: stepping on it opens the upgrade dialog.
#include "platform/Component.h"

class UpgradeConsole : public platform::ComponentOf<UpgradeConsole> {
 public:
  /// A body tagged "Player": the upgrade dialog opens. Leaving does nothing.
  void OnTriggerEnter(platform::Collider& other) override;
};
