#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "navdata/files_platform.h"

namespace volmira {

std::vector<std::string> PlatformFindFiles(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already delivered the first entry, so it is stored before the next is
    // asked for. The names come without their directory.
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return names;
}

bool PlatformIsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

OpenResult OpenRegularFile(const std::string& path, std::FILE*& file) {
    file = nullptr;
    // Sharing lets other programs read and write the file while it is open here.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? OpenResult::Missing
                                                                              : OpenResult::Failed;
    }
    // A pipe or a device (a console, a port) is no file to read.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return OpenResult::Failed;
    }
    // Ownership moves one step at a time, from the handle to the descriptor to the stream. Once a
    // step succeeds only the newest owner may be closed, so a failed _fdopen calls _close alone,
    // which closes the handle too. On success, closing the stream releases everything.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return OpenResult::Failed;
    }
    file = _fdopen(fd, "rb");
    if (!file) {
        _close(fd);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

namespace {
// Read-only is not among these, so a file created with a kept mode stays writable.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
}

KeptMode ModeOf(const std::string& path) {
    KeptMode mode;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return mode;
    mode.known = true;
    mode.bits = attributes & kKeptAttributes;
    return mode;
}

NewFileResult CreateNewFile(const std::string& path, std::string_view content,
                            const KeptMode& mode) {
    // CREATE_NEW fails for anything of that name, a link or a directory included.
    const DWORD attributes = mode.known && mode.bits != 0 ? mode.bits : FILE_ATTRIBUTE_NORMAL;
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Access denied can mean that the name is taken or that the directory refuses new files;
        // looking the name up tells the two apart.
        const bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                            (error == ERROR_ACCESS_DENIED &&
                             GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        return exists ? NewFileResult::Exists : NewFileResult::Failed;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < content.size();) {
        // Pieces of at most 1 MiB keep the size within a DWORD. WriteFile may write less than
        // asked, so the loop advances by the count reported, and a count of zero ends it as a
        // failure instead of repeating forever.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(h, content.data() + done, chunk, &written, nullptr) || written == 0)
            ok = false;
        done += written;
    }
    if (!CloseHandle(h)) ok = false;
    if (ok) return NewFileResult::Written;
    // The handle must be closed before this, since it was opened without sharing and would block
    // the deletion. No partial file is meant to remain under the name.
    DeleteFileA(path.c_str());
    return NewFileResult::Failed;
}

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    // Copying is not allowed by these flags, so a move to another volume fails instead of turning
    // into a copy.
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// How long a writer waits for another one to finish its write before it goes on without the
// lock (a writer stopped in a debugger, or one that hangs, must not stop this program).
constexpr DWORD kUpdateLockWaitMs = 5000;

// The mutex of a file: its full path in upper case (one file, whatever the spelling of its
// path), with "\" (which a mutex name may not hold) as "/".
FileUpdateLock::FileUpdateLock(const std::string& path) {
    char full[MAX_PATH * 2] = {};
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string name = n > 0 && n < sizeof full ? std::string(full, n) : path;
    for (char& c : name) {
        if (c == '\\') c = '/';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    name = "Volmira update " + name;
    if (name.size() >= MAX_PATH) name = name.substr(name.size() - (MAX_PATH - 1));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex) return;
    handle_ = mutex;
    const DWORD waited = WaitForSingleObject(mutex, kUpdateLockWaitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

FileUpdateLock::~FileUpdateLock() {
    if (!handle_) return;
    if (held_) ReleaseMutex(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace volmira
