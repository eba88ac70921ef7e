#pragma once
// Input replayed at given times of the run (real seconds since it began: game time, until a full-screen ad pauses
// the game while the finger goes on), one event a line:
//   2.0 key 1        a key press
//   3.0 down 270 700 pointer down at screen pixels (origin top-left, as a window reports them)
//   3.1 drag 330 700
//   5.0 up 330 700
//   12.0 clock +86400  the device clock jumps a day ahead ("-3600": an hour back; "1700064000": to that Unix
//                      second); jumps and seconds from -253402271999 to +253402271999, Unix seconds from 0
//                      to 253402271999 (as --now), and the clock stops at either end of that range
// Blank lines and lines starting with '#' are skipped. Times must not decrease.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace platform {

struct ScriptedEvent {
  double time = 0;
  enum class Kind { Key, Down, Drag, Up, Clock } kind = Kind::Key;
  std::string key;
  Vec2 pixels{0.f};  // top-left origin
  std::int64_t clockSeconds = 0;  // Clock: the jump, or the Unix second to jump to when not relative
  bool clockRelative = true;
};

class InputScript {
 public:
  /// Parses a script; throws std::runtime_error naming the line ("input.txt:3: ...") on a malformed line.
  static InputScript Parse(const std::string& text, const std::string& sourceName);
  /// Reads a regular file of at most kMaxBytes; throws std::runtime_error naming the file (and line) otherwise.
  static InputScript Load(const std::string& path);
  static constexpr std::uintmax_t kMaxBytes = 16u * 1024 * 1024;

  /// Pixels of the reference window the scripts are written for.
  static constexpr int kReferenceWidth = 540;
  static constexpr int kReferenceHeight = 960;

  /// Feeds every event due by `runTime` into `input`, scaled from the reference window to `screen` and flipped
  /// to the engine's bottom-left origin; clock events jump `device`'s clock (a script with clock events needs one).
  void Feed(double runTime, Input& input, const Screen& screen, Device* device = nullptr);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<ScriptedEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedEvent> events_;
  size_t next_ = 0;
};

}  // namespace platform
