/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first bad
 * argument with a message for the user. The small parsers accept a value only when its whole text
 * is used up and in range. Values are stored as they are read, so after an error the Options may
 * be partly filled, and a repeated option keeps its last value. Rules that involve two options are
 * checked after the pass, because options may come in any order.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Clock.h"

namespace {

// strtod stops at the first character it cannot use, so "5s" leaves `end` on the s and is refused.
// An empty text would also end on '\0', hence the separate test. "inf" and "nan" do pass here, so
// callers must check the range themselves.
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

// Frames are counted in a double's exact whole numbers.
constexpr double kMaxSeconds = 9007199254740992.0 / 60.0;

// The limit keeps seconds x 60 within the whole numbers a double holds exactly. `out` is written
// even when the value is refused.
bool ParseSeconds(const std::string& s, double& out) {
  return ParseDouble(s, out) && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

// A save file that exists must be a regular one: SQLite would hang on a FIFO, and moving a damaged "file" aside
// would rename a device node.
std::optional<std::string> CheckSavePath(const std::string& path) {
  std::error_code ec;
  // Follows links, so a link to a regular file is accepted. A path that does not exist yet, or
  // whose status cannot be read, is let through here; an existing folder, FIFO or device is
  // refused.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return std::nullopt;
  return "--save needs a regular file; " + path + " is not one";
}

// from_chars takes no leading space or plus sign, and no minus for an unsigned type, so "-1" is
// refused instead of wrapping round. A number too large sets `ec`; in "12x" the end pointer stops
// short of the text's end.
bool ParseULL(const std::string& s, unsigned long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Parsed into a local first, so `out` stays as it was when the value is refused. The signed type
// lets a minus sign through, which the range test then catches.
bool ParseNow(const std::string& s, std::optional<std::int64_t>& out) {
  std::int64_t seconds = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), seconds);
  if (ec != std::errc() || p != s.data() + s.size() || seconds < 0 || seconds > platform::kLatestUnixSecond) return false;
  out = seconds;
  return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  // Split at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2", which
  // ParseULL refuses.
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  unsigned long long a = 0, b = 0;
  if (!ParseULL(s.substr(0, x), a) || !ParseULL(s.substr(x + 1), b)) return false;
  // Each side must lie from 100 to 8192, which also makes the casts to int below lossless.
  if (a < 100 || b < 100 || a > 8192 || b > 8192) return false;
  w = int(a);
  h = int(b);
  return true;
}

// "auto", or a share of the window from 0.1 to 1.
bool ParseRenderScale(const std::string& s, float& out) {
  if (s == "auto") {
    // 0 can stand for "auto" because no number below 0.1 is accepted.
    out = 0.f;
    return true;
  }
  double scale = 0;
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!ParseDouble(s, scale) || !(scale >= 0.1 && scale <= 1.0)) return false;
  out = float(scale);
  return true;
}

}  // namespace

// Nothing ties this text to ParseOptions: an option, default or range that changes there must be
// changed here by hand.
std::string UsageText() {
  return "Usage: shopkeeper [options]\n"
         "  --headless          run without a window at 1/60 s per frame and print a JSON summary\n"
         "  --seconds N         seconds to run: N x 60 frames headless (required there), in a window exit after N;\n"
         "                      game time stands still while a full-screen ad shows\n"
         "  --seed S            seed of the random generator (default: 1 headless, a fresh one in a window;\n"
         "                      the log and the summary name the seed used)\n"
         "  --save PATH         save file (default $XDG_DATA_HOME/shopkeeper/save.db or\n"
         "                      ~/.local/share/shopkeeper/save.db)\n"
         "  --input FILE        replay input events: '<seconds> key <k>', '<seconds> down|drag|up <x> <y>'\n"
         "                      or '<seconds> clock +N|-N|UNIX_SECONDS' (jump the device clock)\n"
         "  --autoplay          a bot plays through the joystick\n"
         "  --log FILE          also write the log to FILE\n"
         "  --content DIR       content folder (default: share/shopkeeper/content beside the installed game,\n"
         "                      else the one the game was built with)\n"
         "  --now UNIX_SECONDS  the device clock starts at this Unix second and runs on with the game\n"
         "  --size WxH          window size in pixels (default 540x960)\n"
         "  --render-scale S    draw the 3D world at S (0.1 to 1) of the window's width and height and stretch it\n"
         "                      over the window, the interface at full size (auto, the default: full size)\n"
         "  --screenshot FILE   in a window: write a PNG of the frame at --seconds and exit\n"
         "  --ads fill|fail|none  the offline ad network fills every load (default), fails it, or never answers\n"
         "  --ad-load-seconds S seconds an ad takes to load (default 1)\n"
         "  --offline           the device reports no network connection\n"
         "  --report FILE.svg   with --headless: write the run's balance report, a picture, at its end\n"
         "  --version           print the game's version and exit\n"
         "  --help              show this text\n";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option. It is taken whatever it looks like: "--log --headless" names a log
    // file "--headless". False when no argument is left.
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--report") {
      // `value` must come first in the condition: it fills the path that the second test then
      // finds empty or not.
      if (!value(out.reportPath) || out.reportPath.empty()) return "--report needs a file";
    } else if (a == "--seconds") {
      if (!value(v) || !ParseSeconds(v, out.seconds))
        return "--seconds needs a number of seconds from 0 to " + std::to_string(std::llround(kMaxSeconds));
    } else if (a == "--seed") {
      unsigned long long seed = 0;
      if (!value(v) || !ParseULL(v, seed)) return "--seed needs a whole number";
      out.seed = seed;
    } else if (a == "--save") {
      if (!value(out.savePath) || out.savePath.empty()) return "--save needs a path";
      if (auto refused = CheckSavePath(out.savePath)) return refused;
    } else if (a == "--input") {
      if (!value(out.inputPath) || out.inputPath.empty()) return "--input needs a file";
    } else if (a == "--log") {
      if (!value(out.logPath) || out.logPath.empty()) return "--log needs a file";
    } else if (a == "--content") {
      if (!value(out.contentDir) || out.contentDir.empty()) return "--content needs a folder";
    } else if (a == "--screenshot") {
      if (!value(out.screenshotPath) || out.screenshotPath.empty()) return "--screenshot needs a file";
    } else if (a == "--ads") {
      if (!value(v) || !platform::ParseAdFill(v, out.adFill)) return "--ads needs fill, fail or none";
    } else if (a == "--ad-load-seconds") {
      if (!value(v) || !ParseDouble(v, out.adLoadSeconds) || !(out.adLoadSeconds >= 0 && out.adLoadSeconds <= 3600))
        return "--ad-load-seconds needs a number of seconds from 0 to 3600";
    } else if (a == "--offline") {
      out.offline = true;
    } else if (a == "--now") {
      if (!value(v) || !ParseNow(v, out.now)) return "--now needs Unix seconds from 0 to 253402271999";
    } else if (a == "--size") {
      if (!value(v) || !ParseSize(v, out.width, out.height)) return "--size needs WxH, e.g. 540x960";
    } else if (a == "--render-scale") {
      if (!value(v) || !ParseRenderScale(v, out.renderScale)) return "--render-scale needs auto or a number from 0.1 to 1";
    } else {
      return "unknown argument \"" + a + "\" (see --help)";
    }
  }
  // --seconds accepts nothing below 0, so a negative value here means it was not given. "--seconds
  // 0" is valid and gives a headless run of no frames.
  if (out.headless && out.seconds < 0) return "--headless needs --seconds N";
  if (!out.screenshotPath.empty() && out.seconds < 0) return "--screenshot needs --seconds N";
  if (!out.reportPath.empty() && !out.headless) return "--report needs --headless";
  return std::nullopt;
}
