#pragma once
// A display for the window tests: the X server named by $DISPLAY when there is one, else a private Xvfb started
// through xvfb-run for the whole test run. Tests skip with `why()` where neither works.
#include <string>

namespace testing_sdl {

class VirtualDisplay {
 public:
  /// The display of this test run, started on first use.
  static VirtualDisplay& Shared();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return available_; }
  const std::string& why() const { return why_; }

 private:
  VirtualDisplay();
  bool StartXvfb();

  bool available_ = false;
  std::string why_;
  int runnerPid_ = -1;  // xvfb-run
  int holderPid_ = -1;  // the process that keeps its server alive
};

}  // namespace testing_sdl
