#pragma once
// Draws texts into pictures: rich-text runs are laid out line by line (explicit breaks, then word wrap — Chinese
// may break between any two characters), split into pieces of one script and direction, each drawn with the face
// that has its glyphs and shaped by HarfBuzz in its direction. Pictures are cached, so an unchanged text is not
// drawn again each frame.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Image.h"
#include "platform/ui/RichText.h"

namespace platform::sdl {

struct TextBlock {
  enum class Align { Left, Center, Right };
  std::vector<TextRun> runs;  ///< reading order; sizes in canvas units
  float pixelsPerUnit = 1.f;  ///< picture pixels per canvas unit
  int wrapWidth = 0;          ///< pixels; 0: lines break only at "\n"
  Align align = Align::Left;  ///< of each line inside the picture
  bool bold = false;
  int outline = 0;             ///< pixels of outlineColor around every glyph; the picture grows by it on each side
  Color outlineColor{0.f, 0.f, 0.f, 1.f};
};

/// Where one piece of text went, for those who need to know (tests, hit areas).
struct PlacedPiece {
  std::u32string text;  ///< written order
  FontFace face = FontFace::Hei;
  Script script = Script::Latin;
  bool rightToLeft = false;
  int line = 0;
  int x = 0, y = 0, width = 0, height = 0;  ///< pixels in the picture, y from the top
};

struct TextImage {
  Image image;  ///< straight alpha; the glyphs carry their run's colour
  std::vector<PlacedPiece> pieces;  ///< lines from the top, each left to right
  int lineCount = 0;
};

class TextRenderer {
 public:
  /// The picture of `block`, the same object as last time while the block is unchanged. An empty text gives an
  /// empty picture.
  std::shared_ptr<const TextImage> Render(const TextBlock& block);
  /// Forgets pictures that were not asked for in the last `keepFrames` calls of EndFrame.
  void EndFrame(int keepFrames = 120);
  std::size_t cachedCount() const { return cache_.size(); }
  FontLibrary& fonts() { return fonts_; }

 private:
  struct Entry {
    std::shared_ptr<const TextImage> image;
    long long lastUsed = 0;
  };
  std::shared_ptr<TextImage> Build(const TextBlock& block);

  FontLibrary fonts_;
  std::unordered_map<std::string, Entry> cache_;
  long long frame_ = 0;
};

}  // namespace platform::sdl
