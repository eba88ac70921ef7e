#pragma once
// The one seedable random generator of the game (xoshiro128**), so that a seeded run repeats exactly.
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  /// Uniform float in [min, max], both ends possible.
  float Range(float min, float max);
  /// Uniform integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// Uniform float in [0, 1].
  float Value() { return Range(0.f, 1.f); }

 private:
  uint32_t s_[4];
};

}  // namespace platform
