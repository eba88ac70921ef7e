#pragma once
// The command line of the shopkeeper executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  /// Seconds of the run (headless: seconds × 60 frames of 1/60 s; game time stands still while a full-screen ad
  /// shows, so it may end lower); < 0: until the window closes (headless requires it).
  double seconds = -1;
  std::optional<unsigned long long> seed;  ///< none: 1 headless, the system's entropy in a window
  std::string savePath;  ///< empty: the default place in the user's data directory
  std::string inputPath;
  std::string logPath;
  std::string contentDir;
  std::string screenshotPath;
  std::string reportPath;  ///< headless: the balance report (SVG) written at the end of the run
  std::optional<std::int64_t> now;  ///< Unix seconds the device clock starts at; none: the system clock
  int width = 540;
  int height = 960;
  float renderScale = 0.f;  ///< the 3D world's share of the window's width and height; 0: full size
  platform::AdFill adFill = platform::AdFill::Fill;  ///< how the offline ad network answers loads
  double adLoadSeconds = 1.0;                         ///< real seconds an ad takes to load
  bool offline = false;                               ///< the device reports no network connection
};

/// Parses argv; returns an error message for bad arguments.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
/// The --help text.
std::string UsageText();
