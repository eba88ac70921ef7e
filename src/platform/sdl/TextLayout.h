#pragma once
// Splits a line of text into pieces that one font can draw in one go: one style, one script and one direction,
// in the order they are seen from left to right (the Unicode bidirectional algorithm, through fribidi). Inside a
// right-to-left piece the characters stay in their written order; the shaper lays them out right to left.
//
// Text that is already in visual order (the localisation's right-to-left correction, recognised by its Arabic
// presentation forms) is left as it stands: every piece left to right, nothing reordered.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

enum class Script { Common, Latin, Han, Arabic };

/// The ISO 15924 tag the shaper wants: "Zyyy", "Latn", "Hani", "Arab".
const char* ScriptTag(Script script);
/// The script of one character; digits, spaces and punctuation are Common.
Script ScriptOf(char32_t c);

struct LayoutPiece {
  std::u32string text;  ///< written (logical) order
  int style = 0;        ///< the style index of its characters
  Script script = Script::Latin;  ///< Common characters take the script of their neighbours
  bool rightToLeft = false;
};

/// The direction of a paragraph: that of its first letter with a strong direction (Arabic: right to left, Latin
/// or Chinese: left to right); left to right when it has none.
enum class ParagraphDirection { Auto, LeftToRight, RightToLeft };
ParagraphDirection DirectionOf(std::u32string_view paragraph);

/// The pieces of one line (no line breaks inside) in visual order, left to right. `styles` gives each character's
/// style index (empty: all 0; otherwise as long as `line`). A wrapped line keeps the direction of its paragraph;
/// Auto takes the line's own.
std::vector<LayoutPiece> LayoutLine(std::u32string_view line, std::span<const int> styles = {},
                                    ParagraphDirection direction = ParagraphDirection::Auto);

/// True when the text holds Arabic presentation forms, i.e. it was already put in visual order.
bool IsVisualOrder(std::u32string_view text);

/// UTF-8 ↔ UTF-32; broken UTF-8 sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace platform::sdl
