#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/HeadlessProcess.h"
#include "report/SvgDocument.h"

namespace {

using testing_report::Attribute;
using testing_report::Figure;
using testing_report::SvgDocument;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct BotRun {
  const char* name;
  const char* script;  ///< input for the run
};

class BalanceReport : public ::testing::TestWithParam<BotRun> {};

}  // namespace

// The report of a bot's ten minutes from a fresh save tells what the summary tells: the same balance, earnings and
// sales, and a mark for every building, waiter, product kind and upgrade level bought. Given gold at the start
// (the developer key), the bot buys everything and every upgrade within the ten minutes.
TEST_P(BalanceReport, OfABotRunShowsWhatTheSummarySays) {
  const std::string save = testing_app::TempPath("report.db"), svgPath = testing_app::TempPath("report.svg");
  testing_app::RemoveSave(save);
  const nlohmann::json start = testing_app::RunHeadless(1, save, "");
  testing_app::RemoveSave(save);
  const nlohmann::json summary =
      testing_app::RunHeadless(600, save, GetParam().script, "--autoplay --report " + svgPath);
  testing_app::RemoveSave(save);
  ASSERT_FALSE(summary.empty());
  const SvgDocument svg(Read(svgPath));
  std::filesystem::remove(svgPath);
  ASSERT_TRUE(svg.ok()) << svg.error();

  auto series = [&](const std::string& id, const char* figure) {
    return Figure(svg.One("//s:g[@id='" + id + "']"), figure);
  };
  EXPECT_EQ(series("gold-balance", "data-last"), summary["gold"].get<long long>());
  EXPECT_EQ(series("gold-earned", "data-last"), summary["goldEarned"].get<long long>());
  const char* kinds[] = {"phones", "tablets", "laptops", "monitors", "televisions"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(series(std::string("sold-") + kinds[k], "data-last"), summary["customers"]["soldByKind"][k].get<long long>())
        << kinds[k];
  EXPECT_EQ(series("served-per-minute", "data-total"), summary["customers"]["served"].get<long long>());
  EXPECT_EQ(series("turned-away-per-minute", "data-total"), summary["customers"]["turnedAway"].get<long long>());
  EXPECT_GT(series("bot-errands", "data-total"), 0);

  std::map<std::string, long long> marked;
  long long paid = 0;
  double previous = 0;
  for (xmlNodePtr mark : svg.Select("//s:g[@class='purchase']")) {
    ++marked[Attribute(mark, "data-kind")];
    paid += Figure(mark, "data-price");
    const double at = std::stod(Attribute(mark, "data-seconds"));
    EXPECT_GE(at, previous) << "marks stand in the order of the purchases";
    EXPECT_LE(at, summary["seconds"].get<double>());
    previous = at;
    EXPECT_FALSE(Attribute(mark, "data-what").empty());
  }
  const long long buildings =
      summary["buildings"]["Show"].get<long long>() - start["buildings"]["Show"].get<long long>();
  EXPECT_GE(buildings, 3) << "the bot buys buildings in its first ten minutes";
  EXPECT_EQ(marked["building"], buildings);
  EXPECT_EQ(marked["waiter"], summary["staff"]["hired"].get<long long>() - start["staff"]["hired"].get<long long>());
  EXPECT_EQ(marked["product"],
            summary["warehouse"]["unlocked"].get<long long>() - start["warehouse"]["unlocked"].get<long long>());
  long long upgradeLevels = 0;
  if (summary.contains("upgrades"))
    for (const auto& level : summary["upgrades"]) upgradeLevels += level.get<long long>();
  EXPECT_EQ(marked["upgrade"], upgradeLevels);
  // Everything marked was paid in full during the run; the rest went into a building still on offer.
  EXPECT_LE(paid, summary["goldSpent"].get<long long>());
  EXPECT_GT(paid, summary["goldSpent"].get<long long>() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BalanceReport,
    ::testing::Values(BotRun{"FreshSave", ""},
                      BotRun{"RichFromTheStart",
                             "1.0 key 1\n1.2 key 1\n1.4 key 1\n1.6 key 1\n1.8 key 1\n"
                             "2.0 key 1\n2.2 key 1\n2.4 key 1\n2.6 key 1\n2.8 key 1\n"}),
    [](const ::testing::TestParamInfo<BotRun>& info) { return std::string(info.param.name); });
