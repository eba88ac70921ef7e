#pragma once
// A store area: a section of the shop floor bought with gold. Buying it offers the next areas, its sales counters
// and its decorations, in that order, each with the price tag's pop-in.
#include <vector>

#include "platform/Ref.h"
#include "store/BuildingController.h"

class CounterController;

class AreaController : public platform::ComponentOf<AreaController, BuildingController> {
 public:
  // Set in the content; walked in list order.
  std::vector<platform::Ref<platform::SceneObject>> nextAreas;  ///< each carries an AreaController
  std::vector<platform::Ref<CounterController>> counters;
  std::vector<platform::Ref<BuildingController>> decorar;  ///< decorations and other plain buildings

  /// Base reveal (and save), then the three offers, then a second save that records them.
  void Show() override;
  /// Offers every next area that is still NotShow; the others are left alone.
  void ShowNextArea();
  /// Every counter becomes NeedGold with its pop-in, whatever its state was.
  void ShowCounters();
  /// Offers every decoration that is still NotShow.
  void ShowDecorate();
};
