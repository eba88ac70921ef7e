/*
 * Turns tagged text into styled runs in three passes. Tokenize cuts the text into plain stretches
 * and well-formed tags, MatchTags marks the tags that have a partner, and ParseRichText walks the
 * tokens with one stack of colours and one of sizes, writing unmatched tags out as text. Tokens
 * hold views into the caller's text, which must outlive them; the finished runs own copies.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace platform {

namespace {

enum class TagKind { Color, Size };

/// One piece of the text: plain characters, or a tag with its parsed value.
struct Token {
  enum class Type { Text, Open, Close } type = Type::Text;
  TagKind kind = TagKind::Color;
  std::string_view raw;
  Color color{1.f};
  int size = 0;
  // Set by MatchTags on both tags of a pair; a tag without it is printed from raw.
  bool matched = false;
};

std::optional<int> ParseHexByte(std::string_view two) {
  int value = 0;
  const auto [end, error] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
  // Parsing stops at the first character that is not a digit, so the end is checked too: "1g"
  // would otherwise pass as 1.
  if (error != std::errc() || end != two.data() + two.size()) return std::nullopt;
  return value;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Starts opaque, so six digits leave alpha at 1 and eight overwrite it.
  Color c{1.f};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const std::optional<int> byte = ParseHexByte(hex.substr(i * 2, 2));
    if (!byte) return std::nullopt;
    c[glm::length_t(i)] = float(*byte) / 255.f;
  }
  return c;
}

std::optional<int> ParseSize(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty, overflowing, zero and negative sizes are refused, as are trailing characters such as in
  // "20px"; the tag then stays literal.
  if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
  return value;
}

/// The tag inside "<...>", or nothing when it is not one of ours.
std::optional<Token> ParseTag(std::string_view inner, std::string_view raw) {
  Token t;
  t.raw = raw;
  // The comparison is exact: a space or a capital letter in the tag makes it plain text.
  if (inner == "/color" || inner == "/size") {
    t.type = Token::Type::Close;
    t.kind = inner == "/color" ? TagKind::Color : TagKind::Size;
    return t;
  }
  t.type = Token::Type::Open;
  if (inner.starts_with("color=")) {
    const std::optional<Color> c = ParseRichTextColor(inner.substr(6));
    if (!c) return std::nullopt;
    t.kind = TagKind::Color;
    t.color = *c;
    return t;
  }
  if (inner.starts_with("size=")) {
    const std::optional<int> s = ParseSize(inner.substr(5));
    if (!s) return std::nullopt;
    t.kind = TagKind::Size;
    t.size = *s;
    return t;
  }
  return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t textStart = 0;
  auto flushText = [&](size_t end) {
    if (end <= textStart) return;
    Token plain;
    plain.raw = text.substr(textStart, end - textStart);
    tokens.push_back(plain);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    const size_t close = text.find('>', i + 1);
    // With no '>' ahead, no later '<' can be closed either, so the rest is plain text.
    if (close == std::string_view::npos) break;
    const std::optional<Token> tag = ParseTag(text.substr(i + 1, close - i - 1), text.substr(i, close - i + 1));
    // In "a<b<size=20>" the first '<' reaches to the final '>' and fails, but the scan then finds
    // the valid tag inside it.
    if (!tag) continue;  // the '<' is a plain character; look again from the next one
    flushText(i);
    tokens.push_back(*tag);
    i = close;
    textStart = close + 1;
  }
  flushText(text.size());
  return tokens;
}

/// Pairs each end tag with the nearest open tag of its kind; tags left unpaired stay literal.
void MatchTags(std::vector<Token>& tokens) {
  // A stack of token indices for the tags still open, innermost last.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.type == Token::Type::Open) open.push_back(i);
    if (t.type != Token::Type::Close) continue;
    const auto it = std::find_if(open.rbegin(), open.rend(), [&](size_t o) { return tokens[o].kind == t.kind; });
    if (it == open.rend()) continue;
    // Turns the reverse iterator into a forward index: with three tags open and the last one
    // matching, 3 - 1 gives 2.
    const size_t pairedAt = size_t(open.rend() - it) - 1;
    tokens[open[pairedAt]].matched = true;
    t.matched = true;
    // The result is that matched pairs never cross. In "<color=red><size=20>x</color>y</size>" the
    // colour pair counts, the size tag is dropped here, and "</size>" later finds no partner.
    open.resize(pairedAt);  // tags opened inside and never closed stay literal
  }
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color, int size) {
  if (text.empty()) return;
  // Merging looks at style alone, so a tag that changes nothing leaves no seam:
  // "a<size=14>b</size>" at base size 14 is one run, "ab".
  if (!runs.empty() && runs.back().color == color && runs.back().size == size) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back(TextRun{std::string(text), color, size});
}

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
  if (value.starts_with('#')) return ParseHexColor(value.substr(1));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNames{{
      {"aqua", "00ffff"},    {"black", "000000"},  {"blue", "0000ff"},     {"brown", "a52a2a"},
      {"cyan", "00ffff"},    {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"}, {"green", "008000"},
      {"grey", "808080"},    {"lightblue", "add8e6"}, {"lime", "00ff00"},   {"magenta", "ff00ff"},
      {"maroon", "800000"},  {"navy", "000080"},   {"olive", "808000"},    {"orange", "ffa500"},
      {"purple", "800080"},  {"red", "ff0000"},    {"silver", "c0c0c0"},   {"teal", "008080"},
      {"white", "ffffff"},   {"yellow", "ffff00"},
  }};
  // Names are matched in lower case only, unlike hexadecimal digits.
  for (const auto& [name, hex] : kNames)
    if (name == value) return ParseHexColor(hex);
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color color, int size) {
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<TextRun> runs;
  // The bottom entry is the style outside any tag. Each pop belongs to an earlier matched push, so
  // the stacks never run empty.
  std::vector<Color> colors{color};
  std::vector<int> sizes{size};
  for (const Token& t : tokens) {
    if (t.type == Token::Type::Text || !t.matched) {
      Append(runs, t.raw, colors.back(), sizes.back());
    } else if (t.type == Token::Type::Open && t.kind == TagKind::Color) {
      // Alpha is scaled by the base colour, not by the enclosing tag: with a base alpha of 0.5, a
      // tag of alpha 0.5 gives 0.25 at any nesting depth.
      colors.push_back(Color(Vec3(t.color), t.color.w * color.w));
    } else if (t.type == Token::Type::Open) {
      sizes.push_back(t.size);
    } else if (t.kind == TagKind::Color) {
      colors.pop_back();
    } else {
      sizes.pop_back();
    }
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  // The style passed in is arbitrary, since just the text of the runs is joined.
  for (const TextRun& run : ParseRichText(text, Color(1.f), 1)) plain += run.text;
  return plain;
}

}  // namespace platform
