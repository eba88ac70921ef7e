#pragma once
// The log: plain lines to standard error and, when set, to a file. The game's own lines are its exact texts;
// engine-layer lines carry a subsystem prefix ("SAVE: ", "CONTENT: ", "NAV: ").
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Log {
 public:
  /// Writes one line (no trailing newline expected).
  static void Line(std::string_view text);
  /// Also appends every line to `path`; an empty path stops file output. Returns false if it cannot be opened.
  static bool SetFile(const std::string& path);
  /// Mutes standard error (file output and listeners still get every line).
  static void SetQuiet(bool quiet);

  using Listener = std::function<void(std::string_view)>;
  /// Registers a listener that sees every line; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace platform
