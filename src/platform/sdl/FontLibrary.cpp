/*
 * Opens each combination of face, size, weight and outline once and hands out pointers that stay
 * owned here. Choose counts missing glyphs through Provides, which gets its font from Font, so
 * choosing a face fills the same cache.
 */
#include "platform/sdl/FontLibrary.h"

#include <algorithm>

#include "platform/Log.h"

namespace platform::sdl {

FontLibrary::FontLibrary() {
  // SDL_ttf counts its users: every TTF_Init here has its TTF_Quit in the destructor.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Line(std::string("TEXT: SDL_ttf does not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::Font(FontFace face, int pixelSize, bool bold, int outline) {
  if (!ttfReady_) return nullptr;
  // Clamped before the lookup, so sizes 300 and 256 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 256);
  outline = std::clamp(outline, 0, 32);
  // The entry starts as null and stays so if opening fails, so a missing file is not tried again
  // for this key.
  auto [it, added] = fonts_.try_emplace({face, pixelSize, bold, outline}, nullptr);
  if (!added) return it->second;
  const char* path = face == FontFace::Hei ? kHeiPath : kDejaVuPath;
  it->second = TTF_OpenFontIndex(path, pixelSize, 0);
  if (!it->second && !reported_[face]) {
    reported_[face] = true;
    Log::Line(std::string("TEXT: cannot open font ") + path + ": " + TTF_GetError());
  }
  if (!it->second) return nullptr;
  TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
  // Each style is a font object of its own: the shared ones are never restyled in passing.
  if (bold) TTF_SetFontStyle(it->second, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(it->second, outline);
  return it->second;
}

bool FontLibrary::Provides(FontFace face, char32_t c) {
  if (c <= 0x20 || c == 0x3000) return true;
  TTF_Font* font = Font(face, 16);
  return font && TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
}

FontFace FontLibrary::Choose(const LayoutPiece& piece) {
  const FontFace preferred = piece.script == Script::Arabic ? FontFace::DejaVu : FontFace::Hei;
  const FontFace other = preferred == FontFace::Hei ? FontFace::DejaVu : FontFace::Hei;
  auto missing = [&](FontFace face) {
    return std::count_if(piece.text.begin(), piece.text.end(), [&](char32_t c) { return !Provides(face, c); });
  };
  const auto missingPreferred = missing(preferred);
  if (missingPreferred == 0) return preferred;
  // A tie keeps the preferred face: with 3 glyphs missing there, the other face wins at 2 but not
  // at 3.
  return missing(other) < missingPreferred ? other : preferred;
}

}  // namespace platform::sdl
