#pragma once
// Every sprite of the catalogue painted once and packed into one picture, so the interface draws from a single
// texture. Each sprite has a margin that repeats its edge, so that filtering never bleeds a neighbour in.
#include <map>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/sdl/Image.h"

namespace platform::sdl {

class SpriteAtlas {
 public:
  static constexpr int kMargin = 4;  ///< pixels around each sprite that repeat its edge

  /// Paints and packs the whole catalogue.
  SpriteAtlas();

  struct Entry {
    Vec2 uvMin{0.f}, uvMax{0.f};  ///< texture coordinates of the sprite's square, v from the top
    int border = 0;               ///< nine-slice inset in sprite pixels
  };
  /// The sprite of that name, or nullptr when the catalogue has none.
  const Entry* Find(std::string_view name) const;
  const Image& image() const { return image_; }

 private:
  Image image_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform::sdl
