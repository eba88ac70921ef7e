/*
 * Tries the content folders in a fixed order and finds the running executable, whose place anchors
 * the installed candidate.
 */
#include "ContentFolder.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

fs::path FindContentFolder(const std::string& requested, const fs::path& executable, const fs::path& built) {
  // Returned without a folder check, so a mistyped --content is not silently replaced by another
  // folder.
  if (!requested.empty()) return requested;
  const fs::path installed = executable.parent_path() / ".." / "share" / "shopkeeper" / "content";
  if (IsFolder(installed)) return installed.lexically_normal();
  if (IsFolder(built)) return built;
  return {};
}

fs::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(argv0, ec);
  return self;
}
