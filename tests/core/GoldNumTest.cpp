#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/GoldNum.h"

TEST(GoldNum, ShortFormOfAmounts) {
  struct Case {
    const char* input;
    const char* text;
  };
  const Case cases[] = {
      {"0", "0"},
      {"500", "500"},
      {"501", "501"},  // scaled to 0.501K, then back
      {"999", "999"},
      {"1000", "1K"},
      {"1234", "1.23K"},
      {"12345", "12.34K"},  // 12.345 goes to the even neighbour
      {"12355", "12.36K"},  // 12.355 goes to the even neighbour, upward
      {"1005", "1K"},       // 1.005 rounds down to even
      {"999999", "1000K"},
      {"1500000", "1.5M"},
      {"5600000", "5.6M"},
      {"2000000000", "2B"},
      {"2147483647", "2.15B"},
      {"-5000", "-5000"},  // negative amounts are never scaled
      {"-2147483648", "-2147483648"},
      {"2.5K", "2.5K"},
      {"700K", "700K"},   // 0.7M scaled back
      {"1500K", "1.5M"},
      {"5MM", "5MM"},     // two-letter names are tested before one-letter ones
      {"3N", "3"},
      {"2000N", "2K"},
      {"1ZZ", "1ZZ"},
      {"1000ZZ", "1000ZZ"},  // never past ZZ
      {"1e93", "1000ZZ"},
      {"  1234\t", "1.23K"},
      {"+1234", "1.23K"},
      {"1,234", "1.23K"},
      {"1e3", "1K"},
      {"250.9", "250"},  // unit N truncates toward zero
      {"-3.7", "-3"},
      {"0.5K", "500"},
      {"0.0005K", "0"},  // 0.5 in N, truncated
      {"-0.5K", "-0.5K"},
  };
  for (const Case& c : cases) {
    GoldNum gold(c.input);
    EXPECT_EQ(gold.GoldCountText(), c.text) << "input \"" << c.input << "\"";
    EXPECT_EQ(gold.goldCountText, c.text) << "input \"" << c.input << "\"";
  }
}

TEST(GoldNum, NormalisesIntoValueAndUnit) {
  struct Case {
    const char* input;
    double value;
    GoldUnit unit;
  };
  const Case cases[] = {
      {"0", 0, GoldUnit::N},         {"500", 500, GoldUnit::N},       {"501", 501, GoldUnit::N},
      {"1000", 1, GoldUnit::K},      {"2.5K", 2.5, GoldUnit::K},      {"700K", 700, GoldUnit::K},
      {"1500K", 1.5, GoldUnit::M},   {"-5000", -5000, GoldUnit::N},   {"4TT", 4, GoldUnit::TT},
      {"0.002B", 2, GoldUnit::M},  // 0.002 read as a float: 2.0000000949949026
  };
  for (const Case& c : cases) {
    const GoldNum gold(c.input);
    EXPECT_NEAR(gold.goldValue, c.value, 1e-6) << c.input;
    EXPECT_EQ(gold.goldUnit, static_cast<int>(c.unit)) << c.input;
  }
}

TEST(GoldNum, UnitTextsAreReadInSinglePrecision) {
  // 0.1 as a float is 0.100000001490116...; as a plain number it stays a double.
  EXPECT_DOUBLE_EQ(GoldNum("0.1K").goldValue, 100.00000149011612);
  EXPECT_DOUBLE_EQ(GoldNum("0.1").goldValue, 0.1);
}

TEST(GoldNum, TextThatIsNotAnAmountIsAFormatError) {
  const char* bad[] = {"", "   ", "abc", "K", "MM", "12x", "1.2.3", "1K5", "--5", "1e", ",5", "5AVA", "AVA",
                       "1e999", "nan", "inf", "5 k"};
  for (const char* text : bad) EXPECT_THROW(GoldNum{text}, std::invalid_argument) << "input \"" << text << "\"";
}

TEST(GoldNum, UnitNamesAreTheSuffixes) {
  EXPECT_EQ(GoldUnitName(GoldUnit::N), "N");
  EXPECT_EQ(GoldUnitName(GoldUnit::T), "T");
  EXPECT_EQ(GoldUnitName(GoldUnit::AA), "AA");
  EXPECT_EQ(GoldUnitName(GoldUnit::ZZ), "ZZ");
  EXPECT_EQ(GoldUnitName(GoldUnit::AVA), "AVA");
  EXPECT_EQ(static_cast<int>(GoldUnit::ZZ), 30);
  EXPECT_EQ(GoldUnitName(static_cast<GoldUnit>(32)), "");
}
