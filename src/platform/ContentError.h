#pragma once
// Broken scene content. The game throws it with the exact message its rules give ("找不到对应商品柜台"); the
// content loader throws it with the file and object path in front. The frame loop logs it and goes on.
#include <stdexcept>
#include <string>

namespace platform {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
