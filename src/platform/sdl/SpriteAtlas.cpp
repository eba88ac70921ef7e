/*
 * Paints the catalogue's sprites one by one into a grid eight cells wide, and records each one's
 * texture coordinates under its name for Find.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <algorithm>

#include "platform/SpriteCatalog.h"
#include "platform/sdl/SpritePainter.h"

namespace platform::sdl {

SpriteAtlas::SpriteAtlas() {
  const int cell = kSpritePixels + 2 * kMargin;
  const int columns = 8;
  // Rounds up, so a last row that is partly filled still gets its space: 17 sprites take (17 + 7)
  // / 8 = 3 rows.
  const int rows = (int(kSprites.size()) + columns - 1) / columns;
  image_ = Image(columns * cell, rows * cell);
  for (int i = 0; i < int(kSprites.size()); ++i) {
    const SpriteInfo& info = kSprites[std::size_t(i)];
    const Image sprite = PaintSprite(info.name);
    // The corner of the sprite itself, inside its margin. Sprite 9 goes to column 1 of row 1.
    const int left = (i % columns) * cell + kMargin, top = (i / columns) * cell + kMargin;
    // The margin repeats the sprite's edge, so filtering at the edge of a full square ("white") stays solid.
    for (int y = -kMargin; y < kSpritePixels + kMargin; ++y)
      for (int x = -kMargin; x < kSpritePixels + kMargin; ++x)
        std::copy_n(sprite.At(std::clamp(x, 0, kSpritePixels - 1), std::clamp(y, 0, kSpritePixels - 1)), 4,
                    image_.At(left + x, top + y));
    const Vec2 size(float(image_.width), float(image_.height));
    // The coordinates leave the margin out, so it is reached by filtering alone.
    entries_[std::string(info.name)] = {Vec2(float(left), float(top)) / size,
                                        Vec2(float(left + kSpritePixels), float(top + kSpritePixels)) / size,
                                        info.border};
  }
}

const SpriteAtlas::Entry* SpriteAtlas::Find(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace platform::sdl
