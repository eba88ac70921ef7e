#pragma once
// A person's clothes and hair picked from a few palettes, so that the customers of one template are not all
// twins. Each group names primitives by child path ("Mode/Body") and has its own list of colours; a person wears,
// in each group, the colour that its instance id picks from the list (mixed differently per group). The choice is
// made once, when the person wakes, and draws nothing from the game's random numbers, so a seeded run stays as it
// was. Only the look changes.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Outfit : public platform::ComponentOf<Outfit> {
 public:
  /// Per group, the child paths whose MeshRenderer takes the group's colour.
  std::vector<std::vector<std::string>> groups;
  /// Per group, the colours to pick from (as many lists as groups; an empty list leaves the group as it is).
  std::vector<std::vector<platform::Color>> colors;

  /// Paints the person. Throws platform::ContentError when the lists do not pair up or a part has no MeshRenderer.
  void Awake() override;

  /// The colour index for group `group` of a person with `instanceId`, among `count` colours.
  static std::size_t Pick(int instanceId, std::size_t group, std::size_t count);
};
