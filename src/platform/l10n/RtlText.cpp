/*
 * Turns logical text into visual order by checking the UTF-8, decoding it to code points, laying
 * out each line with fribidi and encoding the result again.
 */
#include "platform/l10n/RtlText.h"

#include <vector>

#include <fribidi.h>

namespace platform {

namespace {

std::u32string Decode(std::string_view utf8) {
  // A code point takes at least one byte, so the byte count bounds the decoded length.
  std::vector<FriBidiChar> out(utf8.size() + 1);
  const FriBidiStrIndex n =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(), FriBidiStrIndex(utf8.size()), out.data());
  return std::u32string(out.begin(), out.begin() + n);
}

std::string Encode(const std::u32string& text) {
  // UTF-8 needs at most four bytes per code point; the extra one leaves room for a terminator.
  std::vector<char> out(text.size() * 4 + 1);
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  const FriBidiStrIndex n = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, chars, FriBidiStrIndex(text.size()), out.data());
  return std::string(out.data(), size_t(n));
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // The lead byte's high bits tell how many continuation bytes follow: 0xD8 & 0xE0 is 0xC0, so
    // the pair D8 A7 has extra = 1 and i moves on by 2.
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) extra = 1;
      else if ((lead & 0xF0) == 0xE0) extra = 2;
      else if ((lead & 0xF8) == 0xF0) extra = 3;
      else return false;
    }
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::u32string LineToVisual(const std::u32string& line) {
  if (line.empty()) return line;
  std::u32string visual(line.size(), U'\0');
  // fribidi writes the resolved direction back through the pointer, so each line needs a fresh
  // value.
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  const auto* in = reinterpret_cast<const FriBidiChar*>(line.data());
  auto* out = reinterpret_cast<FriBidiChar*>(visual.data());
  if (!fribidi_log2vis(in, FriBidiStrIndex(line.size()), &direction, out, nullptr, nullptr, nullptr)) return line;
  // A lam-alef ligature leaves a fill character where its second letter was.
  std::erase(visual, char32_t(FRIBIDI_CHAR_FILL));
  return visual;
}

}  // namespace

std::string ToVisualOrder(std::string_view logical) {
  if (!IsValidUtf8(logical)) return std::string(logical);
  const std::u32string text = Decode(logical);
  std::u32string result;
  size_t start = 0;
  // For "a\nb" the first round finds end = 1 and sets start to 2; the second finds no newline,
  // adds "b" and stops. A trailing newline survives, followed by an empty line.
  while (true) {
    const size_t end = text.find(U'\n', start);
    result += LineToVisual(text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start));
    if (end == std::u32string::npos) break;
    result += U'\n';
    start = end + 1;
  }
  return Encode(result);
}

}  // namespace platform
