/*
 * Draws a finished BalanceRecord as one SVG page: gold with the purchases marked on it, customers
 * served by kind, customers per minute, and a strip of the bot's errands. WriteBalanceSvg builds a
 * single time axis from the last sample and hands it to every panel, so a moment stands at the
 * same x throughout. Each of the three plots gets its own vertical scale from MakePlot, which
 * DrawFrame then rules with grid lines. SVG paints in document order, so the order of the calls
 * decides what lies on top.
 */
#include "report/BalanceSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// --- The page, in SVG user units (pixels at 1200 × 800) -------------------------------------------------------

constexpr double kWidth = 1200, kHeight = 800;
constexpr double kLeft = 90, kRight = 1170;  // the plots' horizontal extent; room for the gold axis's figures
constexpr double kLabelBottom = 160;  // purchases are named upright above this line, up to 40
// Page y grows downwards, so a top is the smaller number. The 6 units between kLabelBottom and
// kGoldTop hold the slanted lines from the names to their marks.
constexpr double kGoldTop = 166, kGoldBottom = 345;
constexpr double kSoldTop = 385, kSoldBottom = 525;
constexpr double kPerMinuteTop = 565, kPerMinuteBottom = 685;
constexpr double kErrandsTop = 722, kErrandsBottom = 748;
constexpr double kLabelGap = 12;            // a purchase name's line height, as the names stand upright
constexpr std::size_t kLabelChars = 14;     // longer names are cut, with the whole name in the tooltip
constexpr std::size_t kMostPoints = 2400;   // two points per pixel column of a plot at most

// Indexed like BalanceSample::soldByKind, together with kKindColours; WriteBalanceSvg reads five
// entries of both.
const char* const kKindNames[] = {"phones", "tablets", "laptops", "monitors", "televisions"};
const char* const kKindColours[] = {"#2f7fd8", "#8e5bd0", "#2aa876", "#e08a1e", "#d6455b"};
const char* const kGoldColour = "#d9a400";
const char* const kEarnedColour = "#3c9a3c";
const char* const kServedColour = "#3c9a3c";
const char* const kTurnedAwayColour = "#d6455b";

struct ErrandStyle {
  const char* name;
  const char* colour;
};
// The names must equal the errand strings in the record, since DrawErrands compares them as text.
// The order is also that of painting and of the legend.
const ErrandStyle kErrandStyles[] = {
    {"Serve", "#3c9a3c"}, {"Fetch", "#2f7fd8"}, {"Collect", "#d9a400"}, {"Buy", "#8e5bd0"}, {"Purchase", "#d6455b"}};

// The marks and the gold panel's legend both take their colours from here, so they cannot drift
// apart.
const char* PurchaseColour(BalancePurchase::Kind kind) {
  switch (kind) {
    case BalancePurchase::Kind::Building: return "#6b4f2a";
    case BalancePurchase::Kind::Waiter: return "#8e5bd0";
    case BalancePurchase::Kind::Product: return "#1d8a99";
    case BalancePurchase::Kind::Upgrade: return "#c2410c";
  }
  return "#6b4f2a";
}

// --- Text ---------------------------------------------------------------------------------------------------

std::string Escaped(const std::string& text) {
  // The result fits both element text and quoted attribute values, as both kinds of quote are
  // replaced as well. The cast to unsigned below matters where char is signed: without it the
  // bytes of UTF-8 letters would count as negative and be dropped.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab and line breaks are not allowed in XML 1.0 at all.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

// Cuts at a character boundary of UTF-8, so that a cut name stays valid text.
std::string Shortened(const std::string& text) {
  // `chars` counts characters while `at` walks bytes. The loop stops at the first byte of the 14th
  // character, so 13 are kept and the ellipsis takes the last place.
  std::size_t chars = 0, at = 0;
  for (; at < text.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a character already counted, so a two-byte letter counts
    // once.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (chars++ == kLabelChars - 1) break;
  }
  return at >= text.size() ? text : text.substr(0, at) + "\u2026";
}

// Rounds to a tenth, 12.34 giving "12.3". The decimal sign comes from the C locale, and SVG
// coordinates need a point.
std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

std::string Whole(long long v) { return std::to_string(v); }

// Figures on an axis: 950, 12.5k, 3M.
std::string Short(double v) {
  // %g drops trailing zeros, so 20000 gives "20k" and 12500 gives "12.5k"; figures below ten
  // thousand are not scaled.
  char buffer[32];
  if (std::abs(v) >= 1e6)
    std::snprintf(buffer, sizeof buffer, "%gM", v / 1e6);
  else if (std::abs(v) >= 1e4)
    std::snprintf(buffer, sizeof buffer, "%gk", v / 1e3);
  else
    std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// --- Scales ---------------------------------------------------------------------------------------------------

// A step of 1, 2 or 5 times a power of ten that cuts `range` into at most `most` parts.
double NiceStep(double range, int most) {
  // Written as a negation so that NaN takes this way out too, along with zero and negative ranges,
  // before the logarithm below.
  if (!(range > 0)) return 1;
  // For a range of 900 in at most 6 parts, rough is 150 and power 100; 1 × 100 is too small, so
  // the step is 200. A rough of 700 gets as far as 10 × 100 = 1000.
  const double rough = range / most;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  // Reached when rounding in log10 or pow leaves rough a hair above ten times power.
  return 10 * power;
}

// A straight-line mapping in which low may exceed high, as it does for figures that rise up the
// page: with 0..200 on 345..166, the value 100 lands at 255.5. `from` and `to` must differ, or the
// division has no meaning. Values outside the range are not clamped.
struct Axis {
  double from, to;  // data
  double low, high; // page: low maps `from`, high maps `to`
  double operator()(double v) const { return low + (v - from) / (to - from) * (high - low); }
};

struct Plot {
  Axis x;  // game seconds → page x
  Axis y;  // the panel's figure → page y (upwards)
  double top, bottom;
};

Plot MakePlot(const Axis& x, double top, double bottom, double highest, int ticks) {
  // At least 1 is assumed as the highest figure, so a run with nothing to show still has a scale
  // with height.
  const double step = NiceStep(std::max(highest, 1.0), ticks);
  // Rounds up to a whole number of steps: a highest of 4300 with 6 ticks has a step of 1000 and a
  // ceiling of 5000.
  const double ceiling = std::max(step, std::ceil(std::max(highest, 1.0) / step) * step);
  return {x, {0, ceiling, bottom, top}, top, bottom};
}

// --- Drawing --------------------------------------------------------------------------------------------------

class Page {
 public:
  explicit Page(std::ostream& out) : out_(out) {}

  // The text is escaped here, but `attributes` goes out as it stands and must already be valid
  // markup.
  void Text(double x, double y, const std::string& text, const char* attributes = "") {
    out_ << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" " << attributes << ">" << Escaped(text)
         << "</text>\n";
  }
  void Line(double x1, double y1, double x2, double y2, const char* attributes) {
    out_ << "<line x1=\"" << Number(x1) << "\" y1=\"" << Number(y1) << "\" x2=\"" << Number(x2) << "\" y2=\""
         << Number(y2) << "\" " << attributes << "/>\n";
  }
  // Negative sizes become 0, since SVG does not allow a negative width or height.
  void Rect(double x, double y, double w, double h, const char* fill) {
    out_ << "<rect x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" width=\"" << Number(std::max(w, 0.0))
         << "\" height=\"" << Number(std::max(h, 0.0)) << "\" fill=\"" << fill << "\"/>\n";
  }
  // Nothing written through this is escaped; callers pass outside text through Escaped themselves.
  std::ostream& raw() { return out_; }

 private:
  std::ostream& out_;
};

void DrawMinuteTicks(Page& page, const Axis& x, double bottom) {
  // The axis must start at 0 and count seconds. A run of 7 minutes gives a rough step of 0.47 and
  // so a tick each half minute.
  const double minutes = x.to / 60.0;
  const double tick = NiceStep(minutes, 15);
  // The hundredth of a tick is slack for the error that repeated adding builds up; without it the
  // last tick could be lost.
  for (double m = 0; m <= minutes + tick * 0.01; m += tick) {
    const double at = x(m * 60.0);
    page.Line(at, bottom, at, bottom + 4, "stroke=\"#888\" stroke-width=\"1\"");
    page.Text(at, bottom + 16, Short(m), "font-size=\"11\" text-anchor=\"middle\" fill=\"#555\"");
  }
}

// Grid lines with the figures at the left, the minutes below, and the axis's title.
void DrawFrame(Page& page, const Plot& plot, const std::string& yTitle) {
  // The 6 and 4 are the tick counts the callers gave MakePlot for panels of these heights. With
  // equal counts NiceStep returns the same step again, and the top grid line falls on the ceiling;
  // change them together.
  const double step = NiceStep(plot.y.to, plot.bottom - plot.top > 150 ? 6 : 4);
  for (double v = 0; v <= plot.y.to + step * 0.01; v += step) {
    const double y = plot.y(v);
    page.Line(kLeft, y, kRight, y, "stroke=\"#e4e4e4\" stroke-width=\"1\"");
    page.Text(kLeft - 6, y + 4, Short(v), "font-size=\"11\" text-anchor=\"end\" fill=\"#555\"");
  }
  page.Line(kLeft, plot.bottom, kRight, plot.bottom, "stroke=\"#888\" stroke-width=\"1\"");
  page.Line(kLeft, plot.top, kLeft, plot.bottom, "stroke=\"#888\" stroke-width=\"1\"");
  DrawMinuteTicks(page, plot.x, plot.bottom);
  // The title is turned about its own anchor point, so it reads upwards and stays centred on the
  // panel's height.
  const double middle = (plot.top + plot.bottom) / 2;
  page.raw() << "<text x=\"22\" y=\"" << Number(middle) << "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\""
             << " transform=\"rotate(-90 22 " << Number(middle) << ")\">" << Escaped(yTitle) << "</text>\n";
}

// The entries stand on a pale backing, so that the lines they lie over do not cross their words.
void DrawLegend(Page& page, double x, double y, const std::vector<std::pair<std::string, const char*>>& entries) {
  // The width is an estimate of 7 units for each byte of a label, plus 26 for the 14-wide swatch,
  // 5 before the words and 7 after them. The loop below advances by the same sum, so the backing
  // and the entries keep in step.
  double width = 0;
  for (const auto& entry : entries) width += 26 + 7.0 * double(entry.first.size());
  page.raw() << "<rect x=\"" << Number(x - 4) << "\" y=\"" << Number(y - 13) << "\" width=\"" << Number(width)
             << "\" height=\"18\" fill=\"#ffffff\" opacity=\"0.85\"/>\n";
  for (const auto& [label, colour] : entries) {
    page.Rect(x, y - 9, 14, 10, colour);
    page.Text(x + 19, y, label, "font-size=\"12\" fill=\"#333\"");
    x += 26 + 7.0 * double(label.size());
  }
}

// A series as a polyline in its own group, thinned to two points per pixel column.
template <class Value>
void DrawSeries(Page& page, const Plot& plot, const std::vector<BalanceSample>& samples, const char* id,
                const char* colour, Value value) {
  // `value` picks the figure from a sample. The final one is also stored as data-last, so it can
  // be read from the file without working back from page coordinates.
  const long long last = samples.empty() ? 0 : value(samples.back());
  page.raw() << "<g id=\"" << id << "\" data-last=\"" << last << "\">\n<polyline fill=\"none\" stroke=\"" << colour
             << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
  // Rounded up, so the thinned line keeps within kMostPoints: 5000 samples give a stride of 3 and
  // 1667 points, while 2400 or fewer are drawn in full.
  const std::size_t stride = std::max<std::size_t>(1, (samples.size() + kMostPoints - 1) / kMostPoints);
  for (std::size_t i = 0; i < samples.size(); i += stride) {
    const std::size_t at = std::min(i, samples.size() - 1);
    page.raw() << Number(plot.x(samples[at].seconds)) << "," << Number(plot.y(double(value(samples[at])))) << " ";
  }
  // Adds the last sample when the stride stepped over it, so the line ends where the run ends.
  // With 5000 samples and a stride of 3 the loop stops at index 4998, and 4999 is added here.
  if (!samples.empty() && (samples.size() - 1) % stride != 0)
    page.raw() << Number(plot.x(samples.back().seconds)) << "," << Number(plot.y(double(last)));
  page.raw() << "\"/>\n</g>\n";
}

// Names stand upright in the band above the gold panel, in time order, at least a line apart; a thin line leads
// from each name to its mark. Pushed right where they crowd, then back left from the panel's right edge.
std::vector<double> PlaceLabels(const std::vector<double>& marks) {
  // `marks` must be in rising order, as the purchases are in time order; each name is placed only
  // against its neighbour.
  std::vector<double> at = marks;
  // The gap shrinks once the names no longer fit: 100 of them get 10.8 units each instead of 12.
  // That also keeps the pass back to the left from pushing the first name beyond the left edge.
  const double gap = marks.empty() ? kLabelGap : std::min(kLabelGap, (kRight - kLeft) / double(marks.size()));
  // Marks at 1160 and 1165 become 1160 and 1172 here; the pass back then sets the second to 1164,
  // half a gap from the edge, and the first to 1152.
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = std::max(at[i], i ? at[i - 1] + gap : kLeft + gap / 2);
  for (std::size_t i = at.size(); i-- > 0;)
    at[i] = std::min(at[i], i + 1 < at.size() ? at[i + 1] - gap : kRight - gap / 2);
  return at;
}

void DrawPurchases(Page& page, const Plot& plot, const std::vector<BalancePurchase>& purchases) {
  std::vector<double> marks;
  for (const BalancePurchase& p : purchases) marks.push_back(plot.x(p.seconds));
  const std::vector<double> labels = PlaceLabels(marks);
  page.raw() << "<g id=\"purchases\">\n";
  for (std::size_t i = 0; i < purchases.size(); ++i) {
    const BalancePurchase& p = purchases[i];
    const char* colour = PurchaseColour(p.kind);
    // The group carries the purchase's data with the full name, and its title serves as the
    // tooltip for the dashed line, the leader and the shortened name alike.
    page.raw() << "<g class=\"purchase\" data-kind=\"" << PurchaseKindName(p.kind) << "\" data-what=\""
               << Escaped(p.what) << "\" data-seconds=\"" << Number(p.seconds) << "\" data-price=\"" << p.price
               << "\">\n<title>" << Escaped(p.what) << ", " << p.price << " gold, at minute "
               << Number(p.seconds / 60.0) << "</title>\n";
    page.raw() << "<line x1=\"" << Number(marks[i]) << "\" y1=\"" << Number(plot.top) << "\" x2=\"" << Number(marks[i])
               << "\" y2=\"" << Number(plot.bottom) << "\" stroke=\"" << colour
               << "\" stroke-width=\"1\" stroke-dasharray=\"3 3\" opacity=\"0.55\"/>\n";
    page.raw() << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"0.8\" points=\""
               << Number(labels[i]) << "," << Number(kLabelBottom) << " " << Number(marks[i]) << ","
               << Number(plot.top) << "\"/>\n";
    // The text is turned upright about this point, so its baseline runs up the page; the 4 units
    // to the right centre the letters roughly over the leader's end.
    const double x = labels[i] + 4, y = kLabelBottom - 2;
    page.raw() << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" font-size=\"11\" fill=\"" << colour
               << "\" transform=\"rotate(-90 " << Number(x) << " " << Number(y) << ")\">"
               << Escaped(Shortened(p.what) + " " + Whole(p.price)) << "</text>\n</g>\n";
  }
  page.raw() << "</g>\n";
}

// Each minute's served and turned-away customers: the change of the running counts over that minute.
void DrawPerMinute(Page& page, const Axis& x, const std::vector<BalanceSample>& samples) {
  const double end = x.to;
  // A part of a minute gets a place of its own, so 90 seconds make 2. The tiny subtraction keeps
  // rounding error from adding another, and at least one minute keeps the vectors below filled for
  // max_element.
  const int minutes = std::max(1, int(std::ceil(end / 60.0 - 1e-9)));
  std::vector<int> served(std::size_t(minutes), 0), away(std::size_t(minutes), 0);
  int lastServed = 0, lastAway = 0;
  for (const BalanceSample& s : samples) {
    // A sample tells of the time before it, so one at exactly 60 s belongs to the first minute and
    // one at 61 s to the second. A sample at 0 would give -1 and is clamped to the first.
    const auto m = std::size_t(std::clamp(int(std::ceil(s.seconds / 60.0)) - 1, 0, minutes - 1));
    served[m] += s.served - lastServed;
    away[m] += s.turnedAway - lastAway;
    lastServed = s.served;
    lastAway = s.turnedAway;
  }
  const int highest = std::max(*std::max_element(served.begin(), served.end()), *std::max_element(away.begin(), away.end()));
  const Plot plot = MakePlot(x, kPerMinuteTop, kPerMinuteBottom, highest, 4);
  DrawFrame(page, plot, "customers per minute");
  // The page width of one minute. In a run of 10 minutes a slot is 108 and a bar 43.2; the offsets
  // 0.1 and 0.5 used below set the two bars side by side within it.
  const double slot = (kRight - kLeft) / (end / 60.0);
  const double bar = std::max(0.6, slot * 0.4);
  auto bars = [&](const char* id, const std::vector<int>& counts, int total, const char* colour, double offset) {
    page.raw() << "<g id=\"" << id << "\" data-total=\"" << total << "\">\n";
    for (int m = 0; m < minutes; ++m) {
      // Minutes without customers get no rectangle, so a reader of the file must take a missing
      // data-minute as zero.
      if (counts[std::size_t(m)] <= 0) continue;
      const double top = plot.y(counts[std::size_t(m)]);
      page.raw() << "<rect x=\"" << Number(x(m * 60.0) + slot * offset) << "\" y=\"" << Number(top) << "\" width=\""
                 << Number(bar) << "\" height=\"" << Number(kPerMinuteBottom - top) << "\" fill=\"" << colour
                 << "\" data-minute=\"" << m + 1 << "\" data-count=\"" << counts[std::size_t(m)] << "\"/>\n";
    }
    page.raw() << "</g>\n";
  };
  // After the loop lastServed and lastAway hold the last sample's running counts, which are the
  // totals of the run.
  bars("served-per-minute", served, lastServed, kServedColour, 0.1);
  bars("turned-away-per-minute", away, lastAway, kTurnedAwayColour, 0.5);
  DrawLegend(page, kLeft + 10, kPerMinuteTop - 8,
             {{"served " + Whole(lastServed), kServedColour}, {"turned away " + Whole(lastAway), kTurnedAwayColour}});
}

// The bot's errands as a strip; neighbouring stretches of one errand less than a pixel apart become one.
void DrawErrands(Page& page, const Axis& x, const BalanceRecord& record) {
  page.Text(kLeft, kErrandsTop - 8, "the bot's errands", "font-size=\"12\" fill=\"#333\"");
  if (!record.botPlayed) {
    page.Text(kLeft + 130, kErrandsTop - 8, "(the bot did not play this run)", "font-size=\"12\" fill=\"#777\"");
    return;
  }
  std::map<std::string, double> seconds;
  page.raw() << "<g id=\"bot-errands\" data-total=\"" << record.errands.size() << "\">\n";
  page.Rect(kLeft, kErrandsTop, kRight - kLeft, kErrandsBottom - kErrandsTop, "#f1f1f1");
  // One errand is handled at a time, so its stretches can be joined even when a short stretch of
  // another lies between them; errands later in the table paint over earlier ones.
  for (const ErrandStyle& style : kErrandStyles) {
    // A negative `from` means that no stretch is open, which works because game seconds do not go
    // below 0.
    double from = -1, to = -1;
    for (const BalanceErrand& e : record.errands) {
      if (e.errand != style.name) continue;
      // Added before any joining, so the legend's shares count the time really spent and not the
      // small gaps that the strip closes.
      seconds[style.name] += e.to - e.from;
      // Measured in page units: in a run of an hour a second is 0.3 wide, so gaps shorter than
      // about 3.3 seconds are closed.
      if (from >= 0 && x(e.from) - x(to) < 1.0) {
        to = e.to;
        continue;
      }
      if (from >= 0) page.Rect(x(from), kErrandsTop, x(to) - x(from), kErrandsBottom - kErrandsTop, style.colour);
      from = e.from;
      to = e.to;
    }
    // The loop draws a stretch when the next one begins, so the last one is still open and is
    // drawn here.
    if (from >= 0) page.Rect(x(from), kErrandsTop, std::max(x(to) - x(from), 0.5), kErrandsBottom - kErrandsTop, style.colour);
  }
  page.raw() << "</g>\n";
  DrawMinuteTicks(page, x, kErrandsBottom);
  std::vector<std::pair<std::string, const char*>> legend;
  // Shares are of the whole run, so 90 seconds out of 600 show as 15%. Idle time has no entry, and
  // the percentages may add up to less than 100. An errand that did not occur reads as 0 from the
  // map.
  const double played = std::max(x.to, 1.0);
  for (const ErrandStyle& style : kErrandStyles)
    legend.push_back({std::string(style.name) + " " + Whole(std::llround(seconds[style.name] / played * 100)) + "%",
                      style.colour});
  DrawLegend(page, kLeft + 140, kErrandsTop - 8, legend);
}

}  // namespace

void WriteBalanceSvg(const BalanceRecord& record, std::ostream& out) {
  const std::vector<BalanceSample>& samples = record.samples;
  // At least one minute is shown, so the time axis has a length even for an empty or very short
  // record.
  const double end = std::max(samples.empty() ? 0.0 : samples.back().seconds, 60.0);
  const Axis x{0, end, kLeft, kRight};
  const BalanceSample last = samples.empty() ? BalanceSample{} : samples.back();

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\" font-family=\"sans-serif\">\n";
  Page page(out);
  page.Rect(0, 0, kWidth, kHeight, "#ffffff");
  page.Text(kLeft, 30, "Shopkeeper balance: " + Number(end / 60.0) + " game minutes",
            "font-size=\"20\" font-weight=\"bold\" fill=\"#222\"");
  page.Text(kRight, 30,
            "gold " + Whole(last.gold) + "  \u00b7  earned " + Whole(last.earned) + "  \u00b7  " +
                Whole(std::ssize(record.purchases)) + " purchases",
            "font-size=\"13\" text-anchor=\"end\" fill=\"#444\"");

  // The balance and the earnings share one panel, so its scale must cover the higher of the two.
  long long highestGold = 0;
  for (const BalanceSample& s : samples) highestGold = std::max({highestGold, s.gold, s.earned});
  const Plot gold = MakePlot(x, kGoldTop, kGoldBottom, double(highestGold), 6);
  DrawFrame(page, gold, "gold");
  // Drawn before the two series, so that the gold lines run over the dashed purchase marks.
  DrawPurchases(page, gold, record.purchases);
  DrawSeries(page, gold, samples, "gold-earned", kEarnedColour, [](const BalanceSample& s) { return s.earned; });
  DrawSeries(page, gold, samples, "gold-balance", kGoldColour, [](const BalanceSample& s) { return s.gold; });
  DrawLegend(page, kLeft + 10, kGoldTop + 16,
             {{"balance " + Whole(last.gold), kGoldColour},
              {"earned " + Whole(last.earned), kEarnedColour},
              {"bought: building", PurchaseColour(BalancePurchase::Kind::Building)},
              {"waiter", PurchaseColour(BalancePurchase::Kind::Waiter)},
              {"product kind", PurchaseColour(BalancePurchase::Kind::Product)},
              {"upgrade", PurchaseColour(BalancePurchase::Kind::Upgrade)}});

  int highestSold = 0;
  // These are running counts, so the last sample holds the highest of each kind and the others
  // need no look.
  for (int v : last.soldByKind) highestSold = std::max(highestSold, v);
  const Plot sold = MakePlot(x, kSoldTop, kSoldBottom, highestSold, 4);
  DrawFrame(page, sold, "served, by kind");
  std::vector<std::pair<std::string, const char*>> kinds;
  for (std::size_t k = 0; k < 5; ++k) {
    // The id is a temporary string; it lives until the call returns, and DrawSeries does not keep
    // the pointer.
    DrawSeries(page, sold, samples, (std::string("sold-") + kKindNames[k]).c_str(), kKindColours[k],
               [k](const BalanceSample& s) { return s.soldByKind[k]; });
    kinds.push_back({std::string(kKindNames[k]) + " " + Whole(last.soldByKind[k]), kKindColours[k]});
  }
  DrawLegend(page, kLeft + 10, kSoldTop - 8, kinds);

  DrawPerMinute(page, x, samples);
  DrawErrands(page, x, record);
  page.Text((kLeft + kRight) / 2, 790, "game minutes", "font-size=\"13\" text-anchor=\"middle\" fill=\"#333\"");
  out << "</svg>\n";
}
