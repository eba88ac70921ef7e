#pragma once
// The game's own scene for tests of what the shop sells through its dialogs: the service desk's waiters and the
// warehouse's product kinds, on a save file of the test's choosing.
#include <string>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "staff/WaiterManager.h"
#include "ui/UiManager.h"
#include "warehouse/WarehouseManager.h"

namespace shoptest {

using platform::SceneObject;

inline constexpr float kFrame = 1.f / 60.f;

/// The game scene on a save file of its own (in memory when `save` is empty).
class ShopGame {
 public:
  explicit ShopGame(const std::string& save = {}) {
    RegisterGameTypes();
    if (!save.empty()) engine.OpenSaveStore(save);
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    waiters = WaiterManager::Instance();
    ui = UiManager::Instance();
  }

  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.Frame(kFrame);
  }
  SceneObject& Row(int i) const { return *waiters->listContent->GetChild(i); }
  SceneObject& WaiterObject(int i) const { return *waiters->waiters->GetChild(i); }
  std::string TextAt(const SceneObject& under, const char* path) const {
    return under.Find(path)->GetComponent<platform::Text>()->text;
  }
  platform::Button& HireButton(int i) const { return *Row(i).Find("Hire/Upgrade")->GetComponent<platform::Button>(); }
  /// Opens the dialog with `gold` in the balance and lets it finish opening.
  void OpenDesk(int gold) {
    SetGold(gold);
    ui->ShowServiceDeskDialog();
    Run(0.4f);
  }
  int Gold() const { return GameManager::Instance()->GoldCoinNum(); }

  SceneObject* Shop() const { return engine.activeScene()->Find("/World/Shops/Shop1"); }
  SceneObject& WarehouseRow(int i) const { return *WarehouseManager::Instance()->listContent->GetChild(i); }
  /// Sets the balance to `gold`.
  void SetGold(int gold) { GameManager::Instance()->AddGoldCoinNum(gold - GameManager::Instance()->GoldCoinNum()); }

  mutable platform::Engine engine;
  WaiterManager* waiters = nullptr;
  UiManager* ui = nullptr;
};


}  // namespace shoptest
