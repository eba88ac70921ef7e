/*
 * Maps layer names to indices and bit masks. An index is the name's position in a list that only
 * grows, so it stays valid once given out.
 */
#include "platform/Layers.h"

namespace platform {

int Layers::Find(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return int(i);
  return -1;
}

int Layers::NameToLayer(const std::string& name) {
  const int found = Find(name);
  if (found >= 0) return found;
  // A mask has one bit per layer in 32 bits.
  if (names_.size() >= 32) return -1;
  names_.push_back(name);
  return int(names_.size() - 1);
}

std::string Layers::LayerToName(int layer) const {
  return (layer >= 0 && size_t(layer) < names_.size()) ? names_[size_t(layer)] : std::string();
}

unsigned Layers::Mask(std::initializer_list<const char*> names) const {
  unsigned mask = 0;
  for (const char* n : names) {
    const int l = Find(n);
    // "ShopGround" (2) and "UI" (3) give 4 | 8 = 12.
    if (l >= 0) mask |= 1u << unsigned(l);
  }
  return mask;
}

}  // namespace platform
