/*
 * Colours a person's parts on waking, by hashing the instance id with the group number into an
 * index, so the same id and lists give the same look.
 */
#include "customers/Outfit.h"

#include <cstdint>

#include "platform/MeshRenderer.h"
#include "platform/Require.h"

std::size_t Outfit::Pick(int instanceId, std::size_t group, std::size_t count) {
  if (count == 0) return 0;
  // A multiplicative hash: neighbouring ids (people made one after another) land on unrelated colours.
  const std::uint32_t mixed = (std::uint32_t(instanceId) + std::uint32_t(group) * 0x9E3779B9u) * 2654435761u;
  // The high half of the product is reduced to the list's length: in group 0 with four colours,
  // ids 1 and 2 give 40503 % 4 = 3 and 15470 % 4 = 2.
  return std::size_t(mixed >> 16) % count;
}

void Outfit::Awake() {
  if (colors.size() != groups.size())
    throw platform::ContentError("Outfit: " + gameObject().Path() + " has " + std::to_string(groups.size()) +
                                 " groups but " + std::to_string(colors.size()) + " colour lists");
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (colors[g].empty()) continue;
    const platform::Color chosen = colors[g][Pick(gameObject().instanceId(), g, colors[g].size())];
    for (const std::string& path : groups[g]) {
      auto& renderer = platform::RequireComponent<platform::MeshRenderer>(platform::RequireChild(gameObject(), path));
      // The part keeps its own alpha; only red, green and blue change.
      renderer.color = platform::Color(chosen.x, chosen.y, chosen.z, renderer.color.w);
    }
  }
}
