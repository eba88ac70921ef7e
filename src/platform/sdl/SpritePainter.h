#pragma once
// Paints the interface's sprites (SpriteCatalog.h) in code, with anti-aliased signed-distance shapes, so the game
// needs no image files.
#include <string_view>

#include "platform/sdl/Image.h"

namespace platform::sdl {

/// The sprite of that name at kSpritePixels × kSpritePixels, straight alpha; a fully transparent square for a
/// name the catalogue does not have.
Image PaintSprite(std::string_view name);
/// The game's icon at `pixels` × `pixels` (the desktop's 64, 128 and 256), straight alpha, transparent around its
/// rounded tile.
Image PaintIcon(int pixels);

}  // namespace platform::sdl
