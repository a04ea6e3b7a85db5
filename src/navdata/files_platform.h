// The platform half of files.h: directory search and the replacing rename.
#pragma once

#include <string>
#include <vector>

namespace volmira {

// Names in the directory of the pattern that match its last part (case ignored).
std::vector<std::string> PlatformFindFiles(const std::string& pattern);
// Renames from onto to, replacing an existing to in one step.
bool MoveReplacing(const std::string& from, const std::string& to);

}  // namespace volmira
