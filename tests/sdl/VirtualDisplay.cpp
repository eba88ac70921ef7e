/*
 * Settles once per process whether the window tests have an X display. The constructor, run by the
 * first Shared() call, takes a non-empty DISPLAY as it is, else probes xvfb-run and then forks it,
 * publishing the new server through the environment so that windows opened later in this process
 * find it. The destructor ends what was started here.
 */
#include "sdl/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testing_sdl {

VirtualDisplay& VirtualDisplay::Shared() {
  static VirtualDisplay display;
  return display;
}

VirtualDisplay::VirtualDisplay() {
  const char* existing = std::getenv("DISPLAY");
  if (existing && *existing) {
    available_ = true;
    return;
  }
  if (std::system("xvfb-run -a true >/dev/null 2>&1") != 0) {
    why_ = "no X server can be started here (xvfb-run -a true fails); the window tests need one";
    return;
  }
  available_ = StartXvfb();
}

// xvfb-run keeps its server while its command runs: the command reports where the server is, then sleeps until
// the destructor ends it, after which xvfb-run stops the server.
bool VirtualDisplay::StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "pipe failed";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    // exec lets sleep take over the shell's pid, so the printed $$ stays the one to signal.
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c",
           "echo \"$$ $DISPLAY $XAUTHORITY\"; exec sleep 86400", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this write end open, fgets would never see end of file if the child died silently.
  close(fds[1]);
  runnerPid_ = pid;
  FILE* out = fdopen(fds[0], "r");
  char line[512] = {};
  const bool got = out && std::fgets(line, sizeof line, out);
  if (out) std::fclose(out);
  std::istringstream words(line);
  std::string display, authority;
  words >> holderPid_ >> display >> authority;
  if (!got || display.empty()) {
    why_ = "xvfb-run did not start a server";
    return false;
  }
  setenv("DISPLAY", display.c_str(), 1);
  if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  // Signal first: xvfb-run returns only after its command ends, so waiting alone would block.
  if (holderPid_ > 0) kill(holderPid_, SIGTERM);
  if (runnerPid_ > 0) waitpid(runnerPid_, nullptr, 0);
}

}  // namespace testing_sdl
