/*
 * Writes made-up run records as SVG, parses the text back and checks the picture through its
 * elements and data attributes. RunOf makes the samples by simple arithmetic and Buy adds
 * purchases, so the expected figures can be worked out by hand. The shape tests put very different
 * records through the same checks, from an empty one to ten hours crowded with purchases. Two
 * further tests look at names holding characters XML can't carry and at the customers counted per
 * minute.
 */
#include "report/BalanceSvg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "report/SvgDocument.h"

namespace {

using testing_report::Attribute;
using testing_report::Figure;
using testing_report::SvgDocument;

std::string Svg(const BalanceRecord& record) {
  std::ostringstream out;
  WriteBalanceSvg(record, out);
  return out.str();
}

/// A run of `seconds` sampled every `step`: a customer served every 5 s, one turned away every 40 s.
BalanceRecord RunOf(double seconds, double step = 1.0) {
  BalanceRecord record;
  // The small margin keeps the last sample when adding up steps lands just past the end. A run of
  // 0 seconds still gets one sample, at 0.
  for (double t = 0; t <= seconds + 1e-9; t += step) {
    BalanceSample s;
    s.seconds = t;
    s.served = int(t / 5);
    s.turnedAway = int(t / 40);
    // The kinds add up to the number served: 10 served make 7 of the first kind and 3 of the
    // second.
    s.soldByKind = {s.served - s.served / 3, s.served / 3, 0, 0, 0};
    s.earned = 20LL * s.served;
    s.gold = s.earned / 2;
    record.samples.push_back(s);
  }
  return record;
}

void Buy(BalanceRecord& record, double seconds, const std::string& what,
         BalancePurchase::Kind kind = BalancePurchase::Kind::Building) {
  record.purchases.push_back({seconds, kind, what, 100});
}

// The record is made by a function, so a large one is built when its test runs and not when the
// suite is registered. The name becomes the end of the test's name.
struct Shape {
  const char* name;
  std::function<BalanceRecord()> make;
};

class ReportShapes : public ::testing::TestWithParam<Shape> {};

}  // namespace

// Whatever the run, the file is one well-formed, self-contained picture with every series, every purchase named
// as it was bought, and nothing drawn off the page.
TEST_P(ReportShapes, IsASelfContainedPictureWithEverySeriesAndPurchase) {
  const BalanceRecord record = GetParam().make();
  const std::string text = Svg(record);
  const SvgDocument svg(text);
  ASSERT_TRUE(svg.ok()) << svg.error();

  const xmlNodePtr root = svg.One("/s:svg");
  EXPECT_EQ(Attribute(root, "width"), "1200");
  EXPECT_EQ(Attribute(root, "height"), "800");
  EXPECT_TRUE(svg.Select("//s:script | //s:image | //s:foreignObject | //s:style | //s:a").empty());
  EXPECT_TRUE(svg.Select("//@*[local-name()='href']").empty());
  for (const char* outside : {"url(", "@import", "@font-face", "https:", "file:", "data:"})
    EXPECT_EQ(text.find(outside), std::string::npos) << outside;
  // First and last match being the same place means the text appears no more than once; the SVG
  // namespace is itself an http address.
  EXPECT_EQ(text.find("http:"), text.rfind("http:")) << "nothing but the namespace names a place";

  for (const char* id : {"gold-balance", "gold-earned", "sold-phones", "sold-tablets", "sold-laptops",
                         "sold-monitors", "sold-televisions", "served-per-minute", "turned-away-per-minute"})
    svg.One(std::string("//s:g[@id='") + id + "']");
  EXPECT_EQ(svg.Select("//s:g[@id='bot-errands']").size(), record.botPlayed ? 1u : 0u);

  const auto marks = svg.Select("//s:g[@class='purchase']");
  // An ASSERT, because the loop below uses the index of a mark to look up the purchase. It also
  // requires the marks to stand in the order of the record.
  ASSERT_EQ(marks.size(), record.purchases.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(Attribute(marks[i], "data-what"), record.purchases[i].what);
    EXPECT_EQ(Attribute(marks[i], "data-kind"), PurchaseKindName(record.purchases[i].kind));
  }

  // Text with a transform is left out, since its x is in its own coordinates and can't be held
  // against the page width.
  for (xmlNodePtr text : svg.Select("//s:text[not(@transform)]")) {
    const double x = std::stod(Attribute(text, "x"));
    EXPECT_TRUE(x >= 0 && x <= 1200) << x;
  }
  // Names keep to narrower bounds than other text. A purchase at 35990 s of a 36000 s run sits
  // almost at the right edge, and its name still has to fit.
  for (xmlNodePtr label : svg.Select("//s:g[@class='purchase']/s:text")) {
    const double x = std::stod(Attribute(label, "x"));
    EXPECT_TRUE(x >= 90 && x <= 1180) << "a purchase's name at " << x;
  }
  for (xmlNodePtr line : svg.Select("//s:polyline")) {
    std::istringstream points(Attribute(line, "points"));
    double x = 0, y = 0;
    char comma = 0;
    int count = 0;
    while (points >> x >> comma >> y) {
      ++count;
      EXPECT_TRUE(x >= 0 && x <= 1200 && y >= 0 && y <= 800) << x << "," << y;
    }
    // The ten-hour run has 36001 samples, so drawing a point for each would fail here.
    EXPECT_LE(count, 2402) << "a series is thinned to what the plot can show";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportShapes,
    ::testing::Values(
        Shape{"Empty", [] { return BalanceRecord{}; }},
        Shape{"OneSample", [] { return RunOf(0); }},
        Shape{"NamesThatAreMarkup",
              [] {
                BalanceRecord r = RunOf(300);
                r.botPlayed = true;
                // Holds the characters XML reserves. The check compares the parsed attribute with
                // this raw name, so it passes only if they were escaped on writing.
                Buy(r, 10, "<Area> & \"Co\" 'x'");
                // A long name in three-byte UTF-8 characters; shortening it in the middle of one
                // would leave text that isn't valid XML.
                Buy(r, 30, "\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86\xe5\xba\x97"
                           "\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86\xe5\xba\x97\xe5\x95\x86",
                    BalancePurchase::Kind::Waiter);
                r.errands = {{0, 5, "Fetch"}, {5, 9, "Serve"}, {12, 14, "Collect"}};
                return r;
              }},
        Shape{"TenHoursWithAThrongOfPurchasesAtOneMoment",
              [] {
                BalanceRecord r = RunOf(36000);
                r.botPlayed = true;
                for (int i = 0; i < 300; ++i) Buy(r, 35990, "Counter" + std::to_string(i), BalancePurchase::Kind::Product);
                // The last errand starts at 35998.2 s and ends at 35999.2 s, just inside the run.
                for (int i = 0; i < 20000; ++i) r.errands.push_back({i * 1.8, i * 1.8 + 1.0, i % 2 ? "Serve" : "Fetch"});
                return r;
              }}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Control characters are not XML; the name keeps its other characters.
TEST(BalanceSvg, LeavesOutWhatXmlCannotCarryFromANameAndKeepsTheRest) {
  BalanceRecord record = RunOf(60);
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one, the C of Counter would become part of the escape.
  Buy(record, 10, "Bell\x07" "Counter");
  const SvgDocument svg(Svg(record));
  ASSERT_TRUE(svg.ok()) << svg.error();
  EXPECT_EQ(Attribute(svg.One("//s:g[@class='purchase']"), "data-what"), "BellCounter");
}

// A bar is the change of the running count over its minute: a sale at 60 s is the first minute's, one at 61 s
// the second's.
TEST(BalanceSvg, CountsEachMinutesCustomersFromTheRunningCounts) {
  const struct {
    double step;  ///< seconds between samples
  } cases[] = {{1.0}, {7.0}, {60.0}};
  for (const auto& c : cases) {
    const BalanceRecord record = RunOf(180, c.step);
    const SvgDocument svg(Svg(record));
    ASSERT_TRUE(svg.ok()) << svg.error();
    std::map<int, long long> served, away;
    for (xmlNodePtr bar : svg.Select("//s:g[@id='served-per-minute']/s:rect"))
      served[int(Figure(bar, "data-minute"))] = Figure(bar, "data-count");
    for (xmlNodePtr bar : svg.Select("//s:g[@id='turned-away-per-minute']/s:rect"))
      away[int(Figure(bar, "data-minute"))] = Figure(bar, "data-count");
    // Sampled at whole minutes the counts are exact; between, a minute's sales fall to the next sample's minute.
    long long total = 0;
    for (const auto& [minute, count] : served) total += count;
    EXPECT_EQ(total, record.samples.back().served) << c.step;
    // With a step of 7 the samples around the first minute are at 56 s with 11 served and at 63 s
    // with 12, so the sale at 60 s counts for the second minute. Only the total is checked there.
    if (c.step == 1.0 || c.step == 60.0) {
      EXPECT_EQ(served, (std::map<int, long long>{{1, 12}, {2, 12}, {3, 12}})) << c.step;
      // The running count is 1 at 60 s, 3 at 120 s and 4 at 180 s, which makes 1, 2 and 1 by
      // minute.
      EXPECT_EQ(away, (std::map<int, long long>{{1, 1}, {2, 2}, {3, 1}})) << c.step;
    }
    EXPECT_EQ(Figure(svg.One("//s:g[@id='served-per-minute']"), "data-total"), record.samples.back().served);
  }
}
