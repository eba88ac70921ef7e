#pragma once
// The recipes of the game's own sounds: the background music loop and the short effects, synthesised from sine
// partials with soft envelopes, so the game needs no audio files.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

/// How to make one clip of the library: its name, its length and the function that renders it.
struct ClipRecipe {
  std::string_view name;
  double seconds;
  /// Renders exactly `sampleCount` mono 16-bit samples at 44100 Hz.
  std::vector<std::int16_t> (*render)(int sampleCount);

  int sampleCount() const;
};

/// Every clip the game makes, in a fixed order.
std::span<const ClipRecipe> GameClipRecipes();

}  // namespace platform
