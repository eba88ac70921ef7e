/*
 * Guards the one-time setup with a process-wide flag, raised before the log line is written.
 */
#include "platform/PublisherSdk.h"

#include "platform/Log.h"

namespace platform {

namespace {
bool gSetUp = false;
}

void PublisherSdk::Setup() {
  if (gSetUp) return;
  gSetUp = true;
  Log::Line("PUBLISHER: services ready");
}

bool PublisherSdk::IsSetUp() { return gSetUp; }

}  // namespace platform
