#pragma once
// Our stand-in for the publisher's services SDK: the game makes one setup call at start-up and relies on nothing
// it returns.
namespace platform {

class PublisherSdk {
 public:
  /// Sets the services up (once per process; later calls do nothing). Logs "PUBLISHER: services ready".
  static void Setup();
  static bool IsSetUp();
};

}  // namespace platform
