#pragma once
// The game's version as the build wrote it (cmake/WriteVersion.cmake).
#include <string>

extern const char* const kGameVersion;   ///< the CMake project's version, "1.0.0"
extern const char* const kGameRevision;  ///< the git revision built from, "-dirty" with uncommitted changes; empty
                                         ///< when not built from a checkout

/// "shopkeeper 1.0.0 (git 0123456789ab)", or "shopkeeper 1.0.0" outside a checkout: what --version prints and the
/// log's first line.
std::string VersionText();
