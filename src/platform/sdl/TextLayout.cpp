/*
 * Cuts a line of characters into drawable pieces ordered as the eye meets them, and converts text
 * between UTF-8 and UTF-32. LayoutLine gets a bidi level and a script for every character, starts
 * a new piece wherever level, script or style changes, and hands the pieces with their levels to
 * ReorderVisually. DirectionOf looks at a whole paragraph, so that a caller can pass its answer to
 * LayoutLine for each line wrapped from it. The functions share no state and work only from their
 * arguments.
 */
#include "platform/sdl/TextLayout.h"

#include <fribidi.h>

#include <algorithm>

namespace platform::sdl {

const char* ScriptTag(Script script) {
  switch (script) {
    case Script::Latin: return "Latn";
    case Script::Han: return "Hani";
    case Script::Arabic: return "Arab";
    case Script::Common: return "Zyyy";
  }
  return "Zyyy";
}

Script ScriptOf(char32_t c) {
  // The Arabic-Indic digits 0660 to 0669 lie inside the Arabic block but count as Common, so
  // ResolvedScripts lets them join their neighbours as it does ASCII digits.
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return (c >= 0x0660 && c <= 0x0669) ? Script::Common : Script::Arabic;
  if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF))
    return Script::Han;
  // D7 and F7 are the multiplication and division signs, which sit among the accented Latin
  // letters.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F && c != 0xD7 && c != 0xF7))
    return Script::Latin;
  return Script::Common;
}

// One presentation form is enough to decide for the whole text. The second range stops at FEFC so
// that FEFF, the byte order mark, does not turn reordering off.
bool IsVisualOrder(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); });
}

namespace {

std::vector<FriBidiCharType> BidiTypes(std::u32string_view text) {
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  fribidi_get_bidi_types(chars.data(), FriBidiStrIndex(text.size()), types.data());
  return types;
}

// One level per character: even levels run left to right, odd ones right to left. Digits inside
// Arabic text get level 2, which keeps them readable from the left.
std::vector<FriBidiLevel> EmbeddingLevels(std::u32string_view line, ParagraphDirection paragraph) {
  const auto n = FriBidiStrIndex(line.size());
  std::vector<FriBidiChar> chars(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size(), 0);
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  // FRIBIDI_PAR_ON lets fribidi find the direction from the line itself. The variable is passed by
  // address because fribidi writes the resolved direction back into it.
  FriBidiParType direction = paragraph == ParagraphDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                             : paragraph == ParagraphDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                             : FRIBIDI_PAR_ON;
  // fribidi returns the highest level plus one, so zero can only mean failure; the line then falls
  // back to plain left to right.
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
  return levels;
}

// Common characters join the script before them, or after them at the start; all-Common text counts as Latin.
std::vector<Script> ResolvedScripts(std::u32string_view line) {
  std::vector<Script> scripts(line.size());
  Script last = Script::Common;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Script s = ScriptOf(line[i]);
    if (s != Script::Common) last = s;
    scripts[i] = s == Script::Common ? last : s;
  }
  // After the forward pass only leading characters can still be Common, and this backward pass
  // gives them the script that follows. For "(漢1" the first pass yields Common, Han, Han and the
  // second turns the bracket into Han.
  Script next = Script::Latin;
  for (std::size_t i = line.size(); i-- > 0;) {
    if (scripts[i] == Script::Common)
      scripts[i] = next;
    else
      next = scripts[i];
  }
  return scripts;
}

// Rule L2: from the highest level down to the lowest odd one, reverse every run of pieces at that level or above.
void ReorderVisually(std::vector<LayoutPiece>& pieces, std::vector<int>& levels) {
  if (pieces.empty()) return;
  const int highest = *std::max_element(levels.begin(), levels.end());
  // Starting one above the highest level means that a line without odd levels skips the loop below
  // and keeps its order.
  int lowestOdd = highest + 1;
  for (int l : levels)
    if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (levels[i] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && levels[j] >= level) ++j;
      std::reverse(pieces.begin() + long(i), pieces.begin() + long(j));
      // The levels are reversed along with the pieces, since the next lower level looks them up by
      // position. Pieces A B C at levels 1 2 2 become A C B at level 2, then B C A at level 1: B
      // and C read left to right again, with A on their right.
      std::reverse(levels.begin() + long(i), levels.begin() + long(j));
      i = j;
    }
  }
}

}  // namespace

ParagraphDirection DirectionOf(std::u32string_view paragraph) {
  if (paragraph.empty() || IsVisualOrder(paragraph)) return ParagraphDirection::LeftToRight;
  const std::vector<FriBidiCharType> types = BidiTypes(paragraph);
  return fribidi_get_par_direction(types.data(), FriBidiStrIndex(types.size())) == FRIBIDI_PAR_RTL
             ? ParagraphDirection::RightToLeft
             : ParagraphDirection::LeftToRight;
}

std::vector<LayoutPiece> LayoutLine(std::u32string_view line, std::span<const int> styles,
                                    ParagraphDirection direction) {
  std::vector<LayoutPiece> pieces;
  std::vector<int> pieceLevels;
  if (line.empty()) return pieces;
  const bool visual = IsVisualOrder(line);
  // Level 0 throughout gives left-to-right pieces and leaves ReorderVisually nothing to reverse.
  const std::vector<FriBidiLevel> levels =
      visual ? std::vector<FriBidiLevel>(line.size(), 0) : EmbeddingLevels(line, direction);
  const std::vector<Script> scripts = ResolvedScripts(line);
  auto styleAt = [&](std::size_t i) { return styles.empty() ? 0 : styles[i]; };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int level = int(levels[i]);
    // The level itself is compared, not just its parity, because ReorderVisually needs a single
    // level for each piece.
    const bool continues = !pieces.empty() && pieceLevels.back() == level && pieces.back().style == styleAt(i) &&
                           pieces.back().script == scripts[i];
    if (!continues) {
      pieces.push_back({std::u32string(), styleAt(i), scripts[i], level % 2 == 1});
      pieceLevels.push_back(level);
    }
    pieces.back().text.push_back(line[i]);
  }
  ReorderVisually(pieces, pieceLevels);
  return pieces;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the sequence length; 0 marks a byte that cannot
    // start one, such as a stray continuation byte.
    const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + std::size_t(length) > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t c = length == 1 ? b : (b & (0x7F >> length));
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + std::size_t(k)]);
      ok = ok && (cont >> 6) == 0x2;
      c = (c << 6) | (cont & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    // After a bad continuation byte only the lead byte is skipped, so the bytes behind it are read
    // afresh: E6 41 42 gives U+FFFD, "A", "B".
    i += ok ? std::size_t(length) : 1;
  }
  return out;
}

// The reverse of DecodeUtf8: six bits go into each continuation byte and the rest into the lead
// byte, so U+20AC becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace platform::sdl
