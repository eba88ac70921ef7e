#include "core/GoldNum.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/Strings.h"

namespace {

constexpr std::array<std::string_view, 32> kUnitNames = {
    "N",  "K",  "M",  "B",  "T",  "AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II", "JJ", "KK",
    "LL", "MM", "NN", "OO", "PP", "QQ", "RR", "SS", "TT", "UU", "VV", "WW", "XX", "YY", "ZZ", "AVA"};
constexpr int kLastReadableUnit = 30;  // ZZ
constexpr int kLastScaledUnit = 29;    // scaling up stops once ZZ is reached

// The largest magnitude an exact decimal of 96 bits can hold.
constexpr double kDecimalMax = 7.9228162514264337593543950335e28;

using platform::TrimSpace;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes every character that occurs in `chars` from both ends.
std::string_view TrimChars(std::string_view s, std::string_view chars) {
  while (!s.empty() && chars.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

[[noreturn]] void ThrowNotANumber(std::string_view text, const char* why) {
  throw std::invalid_argument("gold amount \"" + std::string(text) + "\" " + why);
}

// The number of `text` in a form from_chars reads: white space around it, a leading sign, group separators
// between the digits of the integer part, a fraction and an exponent are accepted.
std::string CleanNumber(std::string_view text) {
  const std::string_view original = text;
  text = TrimSpace(text);
  std::string out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  size_t digits = 0;
  for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && digits > 0)); ++i)
    if (text[i] != ',') out += text[i], ++digits;
  if (i < text.size() && text[i] == '.') {
    out += text[i++];
    for (; i < text.size() && IsDigit(text[i]); ++i) out += text[i], ++digits;
  }
  if (digits == 0) ThrowNotANumber(original, "is not a number");
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) out += text[i], ++exponentDigits;
    if (exponentDigits == 0) ThrowNotANumber(original, "is not a number");
  }
  if (i != text.size()) ThrowNotANumber(original, "is not a number");
  return out;
}

template <class F>
double ParseNumber(std::string_view text) {
  const std::string clean = CleanNumber(text);
  F value{};
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) ThrowNotANumber(text, "is out of range");
  if (ec != std::errc() || end != clean.data() + clean.size()) ThrowNotANumber(text, "is not a number");
  return static_cast<double>(value);
}

// The unit whose name ends `text`, two-letter names before one-letter ones; -1 when none does.
int UnitEnding(std::string_view text) {
  for (int u = kLastReadableUnit; u >= 0; --u)
    if (text.ends_with(kUnitNames[size_t(u)])) return u;
  return -1;
}

int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// A magnitude as an exact decimal of 15 significant digits: mantissa × 10^(exponent − 14).
struct Decimal15 {
  std::int64_t mantissa = 0;
  int exponent = 0;
};

Decimal15 ToDecimal15(double magnitude) {
  std::array<char, 32> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific, 14);
  const char* e = std::find(buf.data(), res.ptr, 'e');  // "d.dddddddddddddde±XX"
  Decimal15 d;
  for (const char* p = buf.data(); p != e; ++p)
    if (IsDigit(*p)) d.mantissa = d.mantissa * 10 + (*p - '0');
  const char* exponentBegin = e + 1;
  if (exponentBegin != res.ptr && *exponentBegin == '+') ++exponentBegin;
  std::from_chars(exponentBegin, res.ptr, d.exponent);
  return d;
}

// mantissa / 10^drop rounded half to even.
std::int64_t DropDigitsHalfEven(std::int64_t mantissa, int drop) {
  if (drop > 15) return 0;  // below a tenth of the last kept digit
  const std::int64_t divisor = Pow10(drop);
  std::int64_t kept = mantissa / divisor;
  const std::int64_t rest = mantissa % divisor, half = divisor / 2;
  if (rest > half || (rest == half && kept % 2 != 0)) ++kept;
  return kept;
}

// `v` as an exact decimal of 15 significant digits, rounded half to even to 2 places, as a double (the way such
// a decimal converts to floating point: its integer divided by its power of ten).
double RoundToCents(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= kDecimalMax)
    throw std::overflow_error("gold amount " + std::to_string(v) + " is too large to format");
  if (v == 0.0) return 0.0;
  const Decimal15 d = ToDecimal15(std::fabs(v));
  const int places = 14 - d.exponent;  // digits after the decimal point
  double magnitude;
  if (places <= 0)
    magnitude = double(d.mantissa) * double(Pow10(-places));
  else if (places <= 2)
    magnitude = double(d.mantissa) / double(Pow10(places));
  else
    magnitude = double(DropDigitsHalfEven(d.mantissa, places - 2)) / 100.0;
  return v < 0 ? -magnitude : magnitude;
}

std::string ShortestText(float f) {
  std::array<char, 48> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), f);
  return std::string(buf.data(), res.ptr);
}

}  // namespace

std::string_view GoldUnitName(GoldUnit unit) {
  const auto u = static_cast<std::int32_t>(unit);
  if (u < 0 || u >= std::int32_t(kUnitNames.size())) return {};
  return kUnitNames[size_t(u)];
}

GoldNum::GoldNum(std::string value) {
  const std::string_view text = TrimSpace(value);
  const int unit = UnitEnding(text);
  if (unit >= 0) {
    goldUnit = unit;
    goldValue = ParseNumber<float>(TrimChars(text, kUnitNames[size_t(unit)]));
  } else {
    goldUnit = 0;
    goldValue = ParseNumber<double>(text);
  }
  ScaleUp();
  ScaleBack();
}

void GoldNum::ScaleUp() {
  while (goldValue > 500 && goldUnit <= kLastScaledUnit) {
    goldValue /= 1000;
    ++goldUnit;
  }
}

// Undoes a division of ScaleUp that left the value below 1.
void GoldNum::ScaleBack() {
  if (!(goldValue > 0 && goldValue < 1)) return;
  while (goldUnit > 0 && goldValue < 1) {
    goldValue *= 1000;
    --goldUnit;
  }
}

std::string GoldNum::GoldCountText() {
  if (goldUnit == 0) {
    goldCountText = std::to_string(TruncateToInt(goldValue));
  } else {
    const float shown = static_cast<float>(RoundToCents(goldValue));
    goldCountText = ShortestText(shown) + std::string(GoldUnitName(static_cast<GoldUnit>(goldUnit)));
  }
  return goldCountText;
}
