/*
 * Builds the version line, leaving out the git part when the revision is empty.
 */
#include "Version.h"

std::string VersionText() {
  std::string text = std::string("shopkeeper ") + kGameVersion;
  if (*kGameRevision) text += std::string(" (git ") + kGameRevision + ")";
  return text;
}
