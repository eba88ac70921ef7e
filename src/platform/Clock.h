#pragma once
// The device's wall clock and network state, behind small interfaces so that tests can set them. Reach them
// through the engine: `engine.Service<Device>()`.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

/// 100-nanosecond ticks, the resolution of the device clock.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A moment in UTC: ticks since the Unix epoch (1970-01-01 00:00:00 UTC).
using UtcTime = std::chrono::sys_time<Ticks>;

/// The last Unix second a clock may be set to (9999-12-31 23:59:59 UTC+8): the days of the daily rewards stay on
/// the calendar, and any moment from 0 to here, moved by as much again, still fits in Ticks.
constexpr std::int64_t kLatestUnixSecond = 253'402'271'999;

/// A source of the current UTC time.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  /// Now, in UTC, with sub-second precision. May jump (the user sets the clock); never assume it is monotonic.
  virtual UtcTime UtcNow() const = 0;
};

/// The operating system's clock.
class SystemClock final : public DeviceClock {
 public:
  UtcTime UtcNow() const override;
};

/// A clock that stands still until it is set or advanced, for exact tests.
class ManualClock final : public DeviceClock {
 public:
  explicit ManualClock(UtcTime now = UtcTime{}) : now_(now) {}
  UtcTime UtcNow() const override { return now_; }
  void Set(UtcTime now) { now_ = now; }
  void Advance(Ticks by) { now_ += by; }

 private:
  UtcTime now_;
};

/// A clock that starts at a chosen moment and advances by a count of seconds the caller supplies: with the
/// engine's real-time counter it follows real time in a window and 1/60 s a frame headless, so that a run started
/// at a set moment repeats exactly.
class StartedClock final : public DeviceClock {
 public:
  StartedClock(UtcTime start, std::function<double()> elapsedSeconds)
      : start_(start), elapsedSeconds_(std::move(elapsedSeconds)) {}
  UtcTime UtcNow() const override;

 private:
  UtcTime start_;
  std::function<double()> elapsedSeconds_;
};

/// How the device could reach the internet, as a phone reports it.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

/// A source of the device's network reachability.
class ReachabilityProvider {
 public:
  virtual ~ReachabilityProvider() = default;
  /// Only whether a connection is available, not whether any server answers.
  virtual NetworkReachability Reachability() const = 0;
};

/// Reachable via the local area network when some network interface other than loopback is up and has an
/// address; not reachable otherwise (also when the interfaces cannot be listed).
class InterfaceReachability final : public ReachabilityProvider {
 public:
  NetworkReachability Reachability() const override;
};

/// A fixed answer, for tests.
class FixedReachability final : public ReachabilityProvider {
 public:
  explicit FixedReachability(NetworkReachability value) : value_(value) {}
  NetworkReachability Reachability() const override { return value_; }
  void Set(NetworkReachability value) { value_ = value; }

 private:
  NetworkReachability value_;
};

/// The device as the game sees it: its clock and its network. Starts with the system's own; tests replace them.
class Device {
 public:
  Device();

  /// The clock's time moved by every Jump so far.
  UtcTime UtcNow() const { return clock_->UtcNow() + jumped_; }
  /// Moves the device's time by `by` (back when negative) from now on, as a player setting the phone's clock.
  void Jump(Ticks by) { jumped_ += by; }
  NetworkReachability internetReachability() const { return reachability_->Reachability(); }

  /// Replaces the clock and returns it, so that a test can keep setting it.
  template <class C>
  C& UseClock(std::unique_ptr<C> clock) {
    C& ref = *clock;
    clock_ = std::move(clock);
    return ref;
  }
  /// Replaces the reachability source and returns it.
  template <class R>
  R& UseReachability(std::unique_ptr<R> reachability) {
    R& ref = *reachability;
    reachability_ = std::move(reachability);
    return ref;
  }

 private:
  std::unique_ptr<DeviceClock> clock_;
  Ticks jumped_{0};
  std::unique_ptr<ReachabilityProvider> reachability_;
};

}  // namespace platform
