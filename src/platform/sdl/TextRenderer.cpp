/*
 * Turns a block of styled text into a picture and keeps finished pictures in a cache. Render looks
 * the block up by a key made from its contents and calls Build on a miss; EndFrame advances the
 * frame counter and drops pictures that have gone unused. Build flattens the runs into one
 * character array, wraps each paragraph, measures the lines through LineMaker, sizes the image
 * from them and only then draws piece by piece. Measuring and drawing ask the same FontLibrary for
 * the same face and size, so the positions worked out first fit the glyphs drawn later.
 */
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace platform::sdl {

namespace {

// The characters of a block with the run (style) each came from.
struct StyledChars {
  // Both members have the same length: styles[i] is the index in block.runs of the run that
  // character i came from.
  std::u32string text;
  std::vector<int> styles;
};

// A piece with its font and its size in pixels. The font comes from the FontLibrary and is not
// closed here; when it is null the measures stay 0. The descent is kept as a positive distance
// below the baseline.
struct Measured {
  LayoutPiece piece;
  FontFace face = FontFace::Hei;
  TTF_Font* font = nullptr;
  std::string utf8;
  int width = 0, ascent = 0, descent = 0, lineSkip = 0;
};

// Pieces stand in visual order, so drawing can walk them from left to right. A blank line has no
// pieces but still has a height.
struct Line {
  std::vector<Measured> pieces;
  int width = 0, ascent = 0, descent = 0, height = 0;
};

// Whatever affects the picture has to be part of this key, or Render would hand out a picture made
// for another block. Colours are rounded to the 8-bit steps that get drawn. Each text is preceded
// by its byte count, so separators inside a text cannot make two different blocks look alike.
std::string CacheKey(const TextBlock& block) {
  std::ostringstream key;
  const Color& rim = block.outlineColor;
  key << block.pixelsPerUnit << '|' << block.wrapWidth << '|' << int(block.align) << '|' << block.bold << '|'
      << block.outline << ',' << std::lround(rim.x * 255) << ',' << std::lround(rim.y * 255) << ','
      << std::lround(rim.z * 255) << ',' << std::lround(rim.w * 255);
  for (const TextRun& run : block.runs) {
    key << '|' << run.size << ',' << std::lround(run.color.x * 255) << ',' << std::lround(run.color.y * 255) << ','
        << std::lround(run.color.z * 255) << ',' << std::lround(run.color.w * 255) << ':' << run.text.size() << ':'
        << run.text;
  }
  return key.str();
}

// The style must be a valid index into block.runs. Size 10 at 1.5 pixels per unit gives 15;
// results below 4 are raised to 4.
int PixelSize(const TextBlock& block, int style) {
  return std::max(4, int(std::lround(float(block.runs[std::size_t(style)].size) * block.pixelsPerUnit)));
}

// Lays a stretch out and measures it with the faces it will be drawn in.
class LineMaker {
 public:
  // Keeps references, so the library and the block must outlive the maker.
  LineMaker(FontLibrary& fonts, const TextBlock& block) : fonts_(fonts), block_(block) {}

  /// The paragraph the next lines belong to sets their direction.
  void SetParagraph(std::u32string_view paragraph) { direction_ = DirectionOf(paragraph); }

  Line Make(std::u32string_view text, std::span<const int> styles, int emptyStyle) {
    Line line;
    for (LayoutPiece& piece : LayoutLine(text, styles, direction_)) line.pieces.push_back(Measure(std::move(piece)));
    // Without characters there is nothing to measure, so an empty piece in emptyStyle supplies the
    // height the blank line takes up.
    if (line.pieces.empty()) {
      LayoutPiece blank{U"", emptyStyle, Script::Latin, false};
      Measured m = Measure(std::move(blank));
      line.ascent = m.ascent;
      line.descent = m.descent;
      line.height = m.lineSkip;
      return line;
    }
    for (const Measured& m : line.pieces) {
      line.width += m.width;
      line.ascent = std::max(line.ascent, m.ascent);
      line.descent = std::max(line.descent, m.descent);
      line.height = std::max(line.height, m.lineSkip);
    }
    // A font's line skip can be smaller than ascent plus descent, and mixed fonts may take their
    // ascent and descent from different pieces; the larger value keeps the glyphs inside the line.
    line.height = std::max(line.height, line.ascent + line.descent);
    return line;
  }

  // Goes through the same layout and measuring as Make, so the width Wrap decides on is the width
  // the finished line has. SetParagraph must have been called for the paragraph first.
  int Width(std::u32string_view text, std::span<const int> styles) {
    int width = 0;
    for (LayoutPiece& piece : LayoutLine(text, styles, direction_)) width += Measure(std::move(piece)).width;
    return width;
  }

 private:
  Measured Measure(LayoutPiece piece) {
    Measured m;
    m.face = fonts_.Choose(piece);
    // The style is read here, before the piece is moved into the result below.
    m.font = fonts_.Font(m.face, PixelSize(block_, piece.style), block_.bold);
    m.utf8 = EncodeUtf8(piece.text);
    m.piece = std::move(piece);
    if (!m.font) return m;
    // Direction and script are settings stored in the font, which other pieces may share, so they
    // are set before every measurement and again in DrawPiece.
    TTF_SetFontDirection(m.font, m.piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(m.font, ScriptTag(m.piece.script));
    int h = 0;
    if (!m.utf8.empty()) TTF_SizeUTF8(m.font, m.utf8.c_str(), &m.width, &h);
    m.ascent = TTF_FontAscent(m.font);
    // SDL_ttf reports the descent as a negative offset from the baseline.
    m.descent = -TTF_FontDescent(m.font);
    m.lineSkip = TTF_FontLineSkip(m.font);
    return m;
  }

  FontLibrary& fonts_;
  const TextBlock& block_;
  ParagraphDirection direction_ = ParagraphDirection::Auto;
};

// Each run is decoded on its own, and the style index is repeated once per decoded character
// rather than per byte.
StyledChars Flatten(const TextBlock& block) {
  StyledChars out;
  for (std::size_t i = 0; i < block.runs.size(); ++i) {
    const std::u32string run = DecodeUtf8(block.runs[i].text);
    out.text += run;
    out.styles.insert(out.styles.end(), run.size(), int(i));
  }
  return out;
}

// Lines may break after a space and on either side of a Han character, as Chinese has no spaces
// between words. The last character always counts as a break, which gives Wrap a final candidate.
bool BreaksAfter(std::u32string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return true;
  const char32_t c = text[i], next = text[i + 1];
  return c == U' ' || ScriptOf(c) == Script::Han || ScriptOf(next) == Script::Han;
}

// Greedy word wrap of one paragraph: [begin, end) ranges of its characters. A word longer than the width stays
// whole on its own line.
std::vector<std::pair<std::size_t, std::size_t>> Wrap(LineMaker& maker, std::u32string_view text,
                                                      std::span<const int> styles, int wrapWidth) {
  if (wrapWidth <= 0 || text.empty()) return {{0, text.size()}};
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t best = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
      if (!BreaksAfter(text, i)) continue;
      std::size_t visible = i + 1;
      while (visible > start && text[visible - 1] == U' ') --visible;  // trailing spaces hang past the edge
      // The width leaves out trailing spaces, but the range recorded below includes them, so the
      // next line starts at a word. With a limit of 100 and "aa bb cc" measuring 40, 85 and 130 at
      // its breaks, the first range is [0, 6).
      const int width = maker.Width(text.substr(start, visible - start), styles.subspan(start, visible - start));
      // While best is 0 the first candidate is taken whatever its width; this keeps an overlong
      // word whole and guarantees that each line moves forward.
      if (best != 0 && width > wrapWidth) break;
      best = i + 1;
    }
    if (best == 0) best = text.size();
    lines.push_back({start, best});
    start = best;
  }
  return lines;
}

// How a glyph's pixel meets what is already in the picture.
enum class Blend {
  Max,   // pieces side by side: the stronger ink wins where they touch
  Over,  // a glyph over its own outline
};

// Straight-alpha "over": `colour` at `alpha` laid on the pixel.
void BlendOver(std::uint8_t* out, Color colour, float alpha) {
  const float under = float(out[3]) / 255.f * (1.f - alpha);
  const float total = alpha + under;
  // A fully transparent result has no colour to compute, and the division below would be by zero.
  if (total <= 0.f) return;
  for (int i = 0; i < 3; ++i)
    out[i] = std::uint8_t(std::lround((Clamp01(colour[i]) * 255.f * alpha + float(out[i]) * under) / total));
  out[3] = std::uint8_t(std::lround(total * 255.f));
}

// The glyphs are rendered in white, so only their alpha is used, as coverage; the ink comes from
// `colour`. Pixels outside the image are skipped. The surface must have four bytes per pixel, as
// SDL_ttf's blended rendering produces.
void Composite(Image& image, const SDL_Surface* glyphs, int left, int top, Color colour, Blend blend = Blend::Max) {
  const auto* format = glyphs->format;
  for (int y = 0; y < glyphs->h; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= image.height) continue;
    const auto* row = static_cast<const Uint8*>(glyphs->pixels) + std::ptrdiff_t(y) * glyphs->pitch;
    for (int x = 0; x < glyphs->w; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= image.width) continue;
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + std::ptrdiff_t(x) * 4, 4);
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, format, &r, &g, &b, &a);
      if (a == 0) continue;
      std::uint8_t* out = image.At(tx, ty);
      const auto alpha = std::uint8_t(std::lround(float(a) * colour.w));
      if (blend == Blend::Over) {
        BlendOver(out, colour, float(alpha) / 255.f);
        continue;
      }
      // On equal alpha the later piece replaces the earlier one.
      if (alpha < out[3]) continue;
      out[0] = std::uint8_t(std::lround(Clamp01(colour.x) * 255.f));
      out[1] = std::uint8_t(std::lround(Clamp01(colour.y) * 255.f));
      out[2] = std::uint8_t(std::lround(Clamp01(colour.z) * 255.f));
      out[3] = alpha;
    }
  }
}

// The glyphs of one piece at (x, top); with an outline, the rim first and the glyphs over it.
void DrawPiece(FontLibrary& fonts, const TextBlock& block, const Measured& m, Image& image, int x, int top,
               Color colour) {
  auto draw = [&](TTF_Font* font, int left, int up, Color ink, Blend blend) {
    TTF_SetFontDirection(font, m.piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptTag(m.piece.script));
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, m.utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
      Composite(image, glyphs, left, up, ink, blend);
      SDL_FreeSurface(glyphs);
    }
  };
  if (block.outline <= 0) {
    draw(m.font, x, top, colour, Blend::Max);
    return;
  }
  // SDL_ttf draws an outlined glyph `outline` pixels larger on every side.
  if (TTF_Font* rim = fonts.Font(m.face, PixelSize(block, m.piece.style), block.bold, block.outline))
    draw(rim, x - block.outline, top - block.outline, block.outlineColor, Blend::Max);
  draw(m.font, x, top, colour, Blend::Over);
}

}  // namespace

// The caller shares ownership, so a picture stays alive in its hands even after EndFrame has
// dropped it from the cache.
std::shared_ptr<const TextImage> TextRenderer::Render(const TextBlock& block) {
  const std::string key = CacheKey(block);
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(key, Entry{Build(block), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.image;
}

void TextRenderer::EndFrame(int keepFrames) {
  ++frame_;
  // With keepFrames 1, a picture last used in frame 5 survives the end of that frame (6 - 5 = 1)
  // and goes at the end of the next (7 - 5 = 2).
  std::erase_if(cache_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > keepFrames; });
}

std::shared_ptr<TextImage> TextRenderer::Build(const TextBlock& block) {
  auto result = std::make_shared<TextImage>();
  const StyledChars chars = Flatten(block);
  if (chars.text.empty()) return result;
  LineMaker maker(fonts_, block);
  std::vector<Line> lines;
  std::size_t start = 0;
  // The comparison includes the end so that the empty paragraph after a final newline is visited
  // too.
  while (start <= chars.text.size()) {
    std::size_t end = chars.text.find(U'\n', start);
    if (end == std::u32string::npos) end = chars.text.size();
    const std::u32string_view paragraph = std::u32string_view(chars.text).substr(start, end - start);
    const std::span<const int> styles = std::span(chars.styles).subspan(start, end - start);
    // For an empty paragraph this is the style of the newline that ends it. The index is clamped
    // because start equals the text's size after a final newline.
    const int emptyStyle = chars.styles[std::min(start, chars.styles.size() - 1)];
    maker.SetParagraph(paragraph);
    if (paragraph.empty()) lines.push_back(maker.Make(paragraph, styles, emptyStyle));
    for (auto [b, e] : Wrap(maker, paragraph, styles, block.wrapWidth)) {
      while (e > b && paragraph[e - 1] == U' ') --e;
      // Spaces at the end of the range were trimmed first, since they would otherwise push
      // right-aligned and centred text off its place.
      lines.push_back(maker.Make(paragraph.substr(b, e - b), styles.subspan(b, e - b), emptyStyle));
    }
    start = end + 1;
  }
  // The picture is as wide as its widest line, not as wrapWidth, and lines are aligned within
  // that. Starting at 1 keeps the image from having no width.
  int width = 1, height = 0;
  for (const Line& line : lines) {
    width = std::max(width, line.width);
    height += line.height;
  }
  // An outline reaches past the glyphs on every side; the picture grows to keep it.
  const int pad = std::max(block.outline, 0);
  result->image = Image(width + 2 * pad, std::max(height, 1) + 2 * pad);
  result->lineCount = int(lines.size());
  int top = pad;
  for (int index = 0; index < int(lines.size()); ++index) {
    const Line& line = lines[std::size_t(index)];
    // For a line of 60 in a width of 100 the offset is 0, 40 or 20 for left, right and centre,
    // plus the padding.
    int x = pad + (block.align == TextBlock::Align::Left    ? 0
                   : block.align == TextBlock::Align::Right ? width - line.width
                                                             : (width - line.width) / 2);
    // Spare height is split above and below the glyphs: height 20, ascent 12 and descent 4 put the
    // baseline 14 below the top. Pieces of different sizes share this baseline, hence each one's
    // top at baseline minus its own ascent.
    const int baseline = top + (line.height - line.ascent - line.descent) / 2 + line.ascent;
    for (const Measured& m : line.pieces) {
      const Color colour = block.runs[std::size_t(m.piece.style)].color;
      if (m.font && !m.utf8.empty()) DrawPiece(fonts_, block, m, result->image, x, baseline - m.ascent, colour);
      // Pieces are recorded even when no font was found for them; their positions are in image
      // pixels, padding included.
      result->pieces.push_back({m.piece.text, m.face, m.piece.script, m.piece.rightToLeft, index, x,
                                baseline - m.ascent, m.width, m.ascent + m.descent});
      x += m.width;
    }
    top += line.height;
  }
  return result;
}

}  // namespace platform::sdl
