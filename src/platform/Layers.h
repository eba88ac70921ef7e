#pragma once
// Physics layer names and their indices (0..31). "Default" is 0; content may declare more.
#include <string>
#include <vector>

namespace platform {

class Layers {
 public:
  Layers() : names_{"Default", "Ob", "ShopGround", "UI", "Ignore Raycast"} {}
  /// Index of a layer name, declaring it if new; -1 once all 32 are used.
  int NameToLayer(const std::string& name);
  /// Index of a known layer name, or -1.
  int Find(const std::string& name) const;
  std::string LayerToName(int layer) const;
  /// Bit mask of the named layers (unknown names add nothing).
  unsigned Mask(std::initializer_list<const char*> names) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace platform
