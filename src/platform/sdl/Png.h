#pragma once
// PNG files of RGBA images (screenshots and test pictures).
#include <optional>
#include <string>

#include "platform/sdl/Image.h"

namespace platform::sdl {

/// Writes `image` as an 8-bit RGBA PNG; false with `error` set when the file cannot be written.
bool SavePng(const std::string& path, const Image& image, std::string& error);
/// Reads a PNG of any colour type as RGBA; nothing (with `error` set) when it is missing or not a PNG.
std::optional<Image> LoadPng(const std::string& path, std::string& error);

}  // namespace platform::sdl
