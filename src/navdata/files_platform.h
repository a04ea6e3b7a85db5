// The platform half of files.h: directory search, opening a file for reading without waiting,
// the exclusive creation of a new file, the read-only test and the replacing rename.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace volmira {

// Names in the directory of the pattern that match its last part (case ignored).
std::vector<std::string> PlatformFindFiles(const std::string& pattern);

// True for a regular file (also through a link), without opening it.
bool PlatformIsRegularFile(const std::string& path);

enum class OpenResult { Opened, Missing, Failed };
// Opens a regular file for reading in binary mode. The open itself never waits (a FIFO without
// a writer would block an ordinary open for ever): anything that is not a regular file is
// Failed, as is a file this process may not read. Missing when nothing has that name.
OpenResult OpenRegularFile(const std::string& path, std::FILE*& file);

// What a file that is replaced hands on to the file that replaces it: on POSIX systems its
// permission bits and, as far as this process may set them, its group and owner; on Windows its
// hidden, system and archive attributes.
struct KeptMode {
    bool known = false;  // false: there is no old file, the new one gets the defaults
    unsigned bits = 0;
    long owner = -1, group = -1;
};
KeptMode ModeOf(const std::string& path);

enum class NewFileResult { Written, Exists, Failed };
// Creates the file, which must not exist yet in any form (a file, a directory or a link, which
// is never followed), with the kept mode, and writes the content into it. Exists when something
// of that name is there already; Failed when it cannot be created or the write stops (the part
// written is then removed again).
NewFileResult CreateNewFile(const std::string& path, std::string_view content,
                            const KeptMode& mode);
// True when the file exists and may not be written: the read-only attribute on Windows, no
// write permission (for anyone, or for this process) elsewhere.
bool IsReadOnlyFile(const std::string& path);
// Renames from onto to, replacing an existing to in one step.
bool MoveReplacing(const std::string& from, const std::string& to);

// Holds the update of one file for this process and thread while it lives: another process or
// thread that asks for the same file waits (up to a few seconds, then goes on without it). A
// read, change and replace of the file under it loses nothing another one wrote meanwhile. On
// POSIX systems an exclusive lock on the file's folder (flock), on Windows a named mutex of the
// file's full path.
class FileUpdateLock {
  public:
    explicit FileUpdateLock(const std::string& path);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    bool Held() const { return held_; }

  private:
    void* handle_ = nullptr;  // Windows: the mutex
    int fd_ = -1;             // POSIX: the folder
    bool held_ = false;
};

}  // namespace volmira
