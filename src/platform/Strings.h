#pragma once
// Small text helpers shared by the parsers of numbers, stamps and scripts.
#include <string_view>

namespace platform {

/// White space of the C locale: space, tab, newline, vertical tab, form feed and carriage return.
constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

/// `text` without the white space at either end.
constexpr std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace platform
