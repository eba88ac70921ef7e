#pragma once
// Where a run finds its content, so that an installed game runs without the tree it was built in.
#include <filesystem>
#include <string>

/// The folder of the content: `requested` (--content) when not empty; else share/shopkeeper/content beside the
/// installed executable (`executable`'s folder/../share/shopkeeper/content) when it is a folder; else `built`, the
/// source tree's, when it is one. Empty when none of them is.
std::filesystem::path FindContentFolder(const std::string& requested, const std::filesystem::path& executable,
                                        const std::filesystem::path& built);

/// This process's executable (/proc/self/exe, links resolved); `argv0` when that cannot be read.
std::filesystem::path ExecutablePath(const char* argv0);
