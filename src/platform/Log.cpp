/*
 * Sends each line to standard error, an optional file and the registered listeners, in that order.
 * All calls share one process-wide state.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace platform {
namespace {
struct LogState {
  std::ofstream file;
  bool quiet = false;
  int nextId = 1;
  std::map<int, Log::Listener> listeners;
};
LogState& State() {
  // Built on first use, so logging works even during the start-up of other static objects.
  static LogState state;
  return state;
}
}  // namespace

void Log::Line(std::string_view text) {
  LogState& s = State();
  if (!s.quiet) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << text << '\n';
    // Flushed per line so the file is current if the process dies.
    s.file.flush();
  }
  for (auto& [id, listener] : s.listeners) listener(text);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // An open stream refuses a second open, so the old file closes first.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::out | std::ios::app);
  return s.file.is_open();
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  // Ids are not reused, so a stale one cannot remove a newer listener.
  const int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

}  // namespace platform
