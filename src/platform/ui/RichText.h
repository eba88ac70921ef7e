#pragma once
// The rich-text subset of the interface's texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N> and
// their end tags </color>, </size>, nested. A tag counts only when it is well formed and closed by a matching end
// tag; anything else — an unknown tag, a tag left open, an end tag without its opening — stays in the text as the
// literal characters it is, as Unity's text does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

/// A stretch of text drawn in one colour and one size (canvas units).
struct TextRun {
  std::string text;
  Color color{1.f};
  int size = 14;
  bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs in reading order; neighbouring runs of one style are merged and empty runs dropped.
/// `color` and `size` are those of text outside any tag. A colour tag sets red, green and blue; its alpha is
/// multiplied by that of `color`, so fading a text fades its coloured words too.
std::vector<TextRun> ParseRichText(std::string_view text, Color color, int size);
/// The text without the tags that count.
std::string StripRichText(std::string_view text);
/// The value of a colour tag: "#RRGGBB" or "#RRGGBBAA" (hexadecimal, either case), or one of the names aqua,
/// black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta, maroon, navy, olive, orange,
/// purple, red, silver, teal, white, yellow. Nothing for anything else.
std::optional<Color> ParseRichTextColor(std::string_view value);

}  // namespace platform
