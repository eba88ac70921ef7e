#pragma once
// The two typefaces of the interface, opened on demand at each pixel size: WenQuanYi Micro Hei for Chinese and
// Latin, DejaVu Sans for Arabic. SDL2_ttf shapes with HarfBuzz but does no fallback, so the face is chosen per piece
// of text by the glyphs it provides.
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

#include "platform/sdl/TextLayout.h"

namespace platform::sdl {

enum class FontFace { Hei, DejaVu };

class FontLibrary {
 public:
  static constexpr const char* kHeiPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The face at `pixelSize` (clamped to 4..256), bold or not, drawing only an outline `outline` pixels wide
  /// (0: the glyphs themselves), opened on first use; nullptr when its file cannot be opened (logged once).
  TTF_Font* Font(FontFace face, int pixelSize, bool bold = false, int outline = 0);
  /// Whether the face has a glyph for `c` (spaces and controls always count as provided).
  bool Provides(FontFace face, char32_t c);
  /// The face for a piece: the script's preferred face if it has every glyph, else the other one if that does,
  /// else the one that lacks fewer.
  FontFace Choose(const LayoutPiece& piece);

 private:
  bool ttfReady_ = false;
  std::map<std::tuple<FontFace, int, bool, int>, TTF_Font*> fonts_;
  std::map<FontFace, bool> reported_;  // faces whose file failed to open
};

}  // namespace platform::sdl
