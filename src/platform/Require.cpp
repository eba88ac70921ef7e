/*
 * Helpers for content errors and lookups: one yields a readable type name, the other a child that
 * must exist, throwing ContentError with the owner's path otherwise.
 */
#include "platform/Require.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace platform {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so it must be released with free.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  // Falls back to the raw name if demangling fails.
  std::string full = status == 0 && name ? name.get() : type.name();
  // "platform::Image" reads as "Image": content names carry no namespace.
  const size_t colons = full.rfind("::");
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

SceneObject& RequireChild(const SceneObject& owner, std::string_view path) {
  SceneObject* child = owner.Find(path);
  if (!child) throw ContentError(owner.Path() + " has no \"" + std::string(path) + "\"");
  return *child;
}

}  // namespace platform
