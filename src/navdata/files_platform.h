// The platform half of files.h: directory search, the exclusive creation of a new file, the
// read-only test and the replacing rename.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace volmira {

// Names in the directory of the pattern that match its last part (case ignored).
std::vector<std::string> PlatformFindFiles(const std::string& pattern);

enum class NewFileResult { Written, Exists, Failed };
// Creates the file, which must not exist yet in any form (a file, a directory or a link, which
// is never followed), and writes the content into it. Exists when something of that name is
// there already; Failed when it cannot be created or the write stops (the part written is then
// removed again).
NewFileResult CreateNewFile(const std::string& path, std::string_view content);
// True when the file exists and may not be written: the read-only attribute on Windows, no
// write permission (for anyone, or for this process) elsewhere.
bool IsReadOnlyFile(const std::string& path);
// Renames from onto to, replacing an existing to in one step.
bool MoveReplacing(const std::string& from, const std::string& to);

}  // namespace volmira
