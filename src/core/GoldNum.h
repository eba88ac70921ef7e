#pragma once
// The short display form of gold amounts with a unit suffix: 1234 is shown as 1.23K, 5 600 000 as 5.6M.
#include <cstdint>
#include <string>
#include <string_view>

/// A unit of gold amounts: unit u stands for a factor of 1000^u, and its name is its suffix in texts.
/// `N` is never printed; `AVA` is never read from a text nor reached by normalisation.
enum class GoldUnit : std::int32_t {
  N, K, M, B, T,
  AA, BB, CC, DD, EE, FF, GG, HH, II, JJ, KK, LL, MM, NN, OO, PP, QQ, RR, SS, TT, UU, VV, WW, XX, YY, ZZ,
  AVA,
};

/// The suffix of a unit ("K", "AA"...); "" for a value outside the enumeration.
std::string_view GoldUnitName(GoldUnit unit);

/// A gold amount as a value in a unit, normalised to the largest unit in which a value above zero is at least 1
/// (up to ZZ). Zero and negative amounts stay in N.
class GoldNum {
 public:
  /// Reads a plain number ("1234", "-5000", "2.5") or a number followed by a unit name ("2.5K", "700MM"); white
  /// space around the text is ignored. Throws std::invalid_argument when the text is neither, or its number is
  /// out of range.
  explicit GoldNum(std::string value);

  /// The display text: in N the value truncated toward zero without suffix; otherwise the value rounded half to
  /// even to 2 decimals, printed in its shortest form, then the unit's name. Also kept in `goldCountText`.
  /// Throws std::overflow_error for a value beyond the range of exact decimals (about 7.9e28).
  std::string GoldCountText();

  /// The number in units of `goldUnit`.
  double goldValue = 0.0;
  /// A GoldUnit value.
  std::int32_t goldUnit = 0;
  /// The last text produced by GoldCountText.
  std::string goldCountText;

 private:
  void ScaleUp();
  void ScaleBack();
};
