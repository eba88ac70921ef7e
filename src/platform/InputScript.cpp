/*
 * Turns script text into a time-ordered list of events and replays them against the run's clock.
 * Load checks the file and hands its text to Parse, which turns each line that is not skipped into
 * one event or throws with the source name and line number. Feed then moves a cursor through the
 * list, sending keys and pointer events to the Input and clock events to the device. The cursor
 * never goes back, so each event is fed at most once.
 */
#include "platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/Log.h"

namespace platform {

// "+N" or "-N" seconds from now, or "N", a Unix second; either within the range --now takes.
static void ParseClock(std::istringstream& in, ScriptedEvent& e, const std::string& where) {
  std::string text;
  if (!(in >> text)) throw std::runtime_error(where + ": \"clock\" needs +seconds, -seconds or a Unix second");
  e.clockRelative = text[0] == '+' || text[0] == '-';
  // from_chars accepts a leading minus but not a plus, so only the plus is stepped over.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, e.clockSeconds);
  // An overflowing number is let through here so that it gets the range message below instead of
  // the "whole seconds" one.
  if ((error != std::errc() && error != std::errc::result_out_of_range) || stop != end || begin == end)
    throw std::runtime_error(where + ": \"clock\" needs whole seconds, not \"" + text + "\"");
  const std::int64_t lowest = e.clockRelative ? -kLatestUnixSecond : 0;
  if (error == std::errc::result_out_of_range || e.clockSeconds < lowest || e.clockSeconds > kLatestUnixSecond)
    throw std::runtime_error(where + ": \"clock\" needs seconds from -" + std::to_string(kLatestUnixSecond) + " to +" +
                             std::to_string(kLatestUnixSecond) + ", or a Unix second from 0 to " +
                             std::to_string(kLatestUnixSecond) + ", not \"" + text + "\"");
}

static ScriptedEvent ParseLine(const std::string& line, double previous, const std::string& where) {
  std::istringstream in(line);
  ScriptedEvent e;
  std::string kind;
  if (!(in >> e.time >> kind)) throw std::runtime_error(where + ": expected \"<seconds> <key|down|drag|up> ...\"");
  // Equal times pass, so several events can share a moment. The first event is compared with 0,
  // which rules out negative times.
  if (e.time < previous) throw std::runtime_error(where + ": time goes backwards");
  if (kind == "key") {
    e.kind = ScriptedEvent::Kind::Key;
    if (!(in >> e.key)) throw std::runtime_error(where + ": \"key\" needs a key name");
  } else if (kind == "down" || kind == "drag" || kind == "up") {
    e.kind = kind == "down" ? ScriptedEvent::Kind::Down
                            : (kind == "drag" ? ScriptedEvent::Kind::Drag : ScriptedEvent::Kind::Up);
    if (!(in >> e.pixels.x >> e.pixels.y)) throw std::runtime_error(where + ": \"" + kind + "\" needs x and y pixels");
  } else if (kind == "clock") {
    e.kind = ScriptedEvent::Kind::Clock;
    ParseClock(in, e, where);
  } else {
    throw std::runtime_error(where + ": unknown event \"" + kind + "\"");
  }
  std::string extra;
  if (in >> extra) throw std::runtime_error(where + ": unexpected \"" + extra + "\"");
  return e;
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double previous = 0;
  while (std::getline(lines, line)) {
    // Skipped lines count too, so that errors name the line as an editor shows it.
    ++number;
    // Counting the carriage return as blank lets empty lines of a CRLF file be skipped.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptedEvent e = ParseLine(line, previous, sourceName + ":" + std::to_string(number));
    previous = e.time;
    script.events_.push_back(std::move(e));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) throw std::runtime_error(path + ": cannot be read");
  // A device or a FIFO could be read without end.
  if (!std::filesystem::is_regular_file(status)) throw std::runtime_error(path + ": not a regular file");
  // On failure file_size returns the largest uintmax_t, so a size that cannot be read also ends
  // here.
  if (std::filesystem::file_size(path, ec) > kMaxBytes || ec)
    throw std::runtime_error(path + ": larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path);
}

// Jumps land within 0 ... kLatestUnixSecond, so that jumps one after another never leave the range of Ticks.
static void JumpClock(const ScriptedEvent& e, Device* device) {
  if (!device) throw std::logic_error("InputScript: a clock event needs the device to jump");
  const UtcTime now = device->UtcNow();
  const UtcTime latest{std::chrono::seconds(kLatestUnixSecond)};
  const Ticks seconds = std::chrono::seconds(e.clockSeconds);
  UtcTime target = e.clockRelative ? now + seconds : UtcTime(seconds);
  // With the clock at Unix second 1000, "-3600" gives -2600, which is clamped to 0, so the device
  // jumps by -1000.
  if (target < UtcTime{} || target > latest) {
    target = std::clamp(target, UtcTime{}, latest);
    Log::Line("INPUT: the clock jump stops at Unix second " +
              std::to_string(std::chrono::floor<std::chrono::seconds>(target).time_since_epoch().count()));
  }
  device->Jump(target - now);
}

void InputScript::Feed(double runTime, Input& input, const Screen& screen, Device* device) {
  const Vec2 scale{float(screen.width) / kReferenceWidth, float(screen.height) / kReferenceHeight};
  // The small tolerance keeps an event from slipping a frame when summed frame times land just
  // short of its time. A long frame feeds all the events it passed, in order.
  while (next_ < events_.size() && events_[next_].time <= runTime + 1e-9) {
    const ScriptedEvent& e = events_[next_++];
    // The axes scale separately, and y is flipped before scaling: on a 1080x1920 screen, (270,
    // 700) becomes (540, 520).
    const Vec2 at{e.pixels.x * scale.x, (float(kReferenceHeight) - e.pixels.y) * scale.y};
    switch (e.kind) {
      case ScriptedEvent::Kind::Key: input.PressKey(e.key); break;
      case ScriptedEvent::Kind::Down: input.QueuePointer({PointerEvent::Kind::Down, at, 0}); break;
      case ScriptedEvent::Kind::Drag: input.QueuePointer({PointerEvent::Kind::Drag, at, 0}); break;
      case ScriptedEvent::Kind::Up: input.QueuePointer({PointerEvent::Kind::Up, at, 0}); break;
      case ScriptedEvent::Kind::Clock: JumpClock(e, device); break;
    }
  }
}

}  // namespace platform
