/*
 * Saves and loads RGBA images through libpng's simplified API, which reports failures in the
 * png_image's message.
 */
#include "platform/sdl/Png.h"

#include <png.h>

#include <cstring>

namespace platform::sdl {

bool SavePng(const std::string& path, const Image& image, std::string& error) {
  png_image png;
  // The API requires a zeroed structure with its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) return true;
  error = "cannot write \"" + path + "\": " + png.message;
  return false;
}

std::optional<Image> LoadPng(const std::string& path, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = "cannot read \"" + path + "\": " + png.message;
    return std::nullopt;
  }
  // Set between the two read calls, this makes libpng convert other colour types to four bytes per
  // pixel, matching the buffer allocated next.
  png.format = PNG_FORMAT_RGBA;
  Image image(int(png.width), int(png.height));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    error = "cannot decode \"" + path + "\": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace platform::sdl
