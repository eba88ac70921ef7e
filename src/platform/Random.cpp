/*
 * Expands a 64-bit seed into four state words, then draws 32-bit numbers that both Range overloads
 * scale. Each draw advances the state, so adding or reordering calls changes all later results of
 * a seeded run.
 */
#include "platform/Random.h"

namespace platform {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // Two successive outputs cannot both be zero, which avoids the all-zero state the generator
  // could not leave.
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = uint32_t(a);
  s_[1] = uint32_t(a >> 32);
  s_[2] = uint32_t(b);
  s_[3] = uint32_t(b >> 32);
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::Range(float min, float max) {
  // 24 bits over [0, 2^24 - 1] so that both ends can come up.
  const float unit = float(NextU32() >> 8) / float((1u << 24) - 1u);
  return min + (max - min) * unit;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since `max - min` can overflow an int.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // The high half of the product scales the draw without division: for [-2, 3) the span is 5, and
  // a draw of 2^31 gives 2, so the result is 0.
  return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

}  // namespace platform
