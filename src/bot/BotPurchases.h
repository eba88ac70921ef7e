#pragma once
// The bot's purchases through the dialogs that sell with a tap: waiters at the service desk, product kinds at the
// warehouse console and, once nothing else is on offer, upgrades at the upgrade console. It finds the cheapest offer, walks the shop keeper onto the offer's pad (which opens
// the dialog), waits for the panel to finish opening and taps the offer's buy button as a finger would; a dialog
// that opens when it wants nothing there is closed with its Close button.
#include <optional>

#include "platform/Ref.h"

namespace platform {
class Engine;
class Scene;
class SceneObject;
}  // namespace platform
class BotSteering;

class BotPurchases {
 public:
  /// Seconds the bot stands on a pad waiting for its dialog before it steps off and on again.
  static constexpr double DialogPatience = 1.5;

  struct Offer {
    enum class Desk { ServiceDesk, Warehouse, Upgrades } dialog = Desk::ServiceDesk;
    int price = 0;
    int row = 0;                                ///< its row in the dialog (a roster index, a console's kind index)
    platform::Ref<platform::SceneObject> pad;   ///< the service desk, warehouse or upgrade console to step on
    int level = 0;                              ///< an upgrade's level when offered (bought once it is past it)
  };

  BotPurchases(platform::Engine& engine, BotSteering& steering) : engine_(engine), steering_(steering) {}

  /// The cheapest waiter for hire or kind to unlock; with `upgrades`, when there is neither, the cheapest next
  /// level of an upgrade. nullopt when nothing is left to buy.
  std::optional<Offer> Cheapest(bool upgrades = false) const;
  /// Waiters for hire and kinds still locked.
  int Unbought() const;
  /// Whether the offer has been bought.
  bool Bought(const Offer& offer) const;

  /// While a presentation holds the shop keeper still, or one of the two dialogs is open: taps the buy button of
  /// `wanted` once the panel has opened (when it is this dialog's offer and affordable), or the dialog's Close
  /// otherwise, and returns true: the bot leaves the joystick alone this frame. False otherwise.
  bool Handle(const Offer* wanted);
  /// One frame of walking onto the offer's pad; false once the errand is over (bought, or no pad).
  bool Pursue(const Offer& offer);

 private:
  /// Finds the service desk and the warehouse console once per scene.
  void FindPads() const;
  platform::SceneObject* OpenDialog(Offer::Desk& which) const;
  double Now() const;

  platform::Engine& engine_;
  BotSteering& steering_;
  double standingSince_ = -1.0;  ///< when the shop keeper stood on the pad without the dialog opening
  bool stepOff_ = false;
  mutable const platform::Scene* padsScene_ = nullptr;
  mutable platform::Ref<platform::SceneObject> desk_, console_, upgrades_;
};
