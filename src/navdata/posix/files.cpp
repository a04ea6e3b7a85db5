#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "navdata/files_platform.h"

namespace volmira {
namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcard match as a Windows directory search does it: * any run, ? any one character.
bool Match(const char* p, const char* n) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*')
                ++p;
            if (!*p) return true;
            for (; *n; ++n)
                if (Match(p, n)) return true;
            return false;
        }
        if (!*n) return false;
        if (*p != '?' && Fold(*p) != Fold(*n)) return false;
        ++p, ++n;
    }
    return *n == 0;
}

}  // namespace

std::vector<std::string> PlatformFindFiles(const std::string& pattern) {
    std::vector<std::string> names;
    size_t slash = pattern.find_last_of('/');
    std::string dir = slash == std::string::npos ? "."
                      : slash == 0               ? "/"
                                                 : pattern.substr(0, slash);
    std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (name.empty()) return names;
    if (name.find_first_of("*?") == std::string::npos) {
        // A plain name is the file itself when it is there as written; otherwise a name that
        // differs only by letter case is the same file, as on Windows.
        struct stat st;
        if (stat(pattern.c_str(), &st) == 0) {
            names.push_back(name);
            return names;
        }
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        if (Match(name.c_str(), e->d_name)) names.push_back(e->d_name);
    }
    closedir(d);
    return names;
}

bool PlatformIsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OpenResult OpenRegularFile(const std::string& path, std::FILE*& file) {
    file = nullptr;
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer;
    // it is refused below like anything else that is not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? OpenResult::Missing : OpenResult::Failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return OpenResult::Failed;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

KeptMode ModeOf(const std::string& path) {
    KeptMode mode;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return mode;
    mode.known = true;
    mode.bits = st.st_mode & 0777;
    mode.owner = static_cast<long>(st.st_uid);
    mode.group = static_cast<long>(st.st_gid);
    return mode;
}

NewFileResult CreateNewFile(const std::string& path, std::string_view content,
                            const KeptMode& mode) {
    // Only the owner may see the new file until it has the old one's mode.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode.known ? 0600 : 0666);
    if (fd < 0) return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
    if (mode.known) {
        // The group (and for root the owner) where this process may give them, then the bits;
        // a file system without them (FAT) keeps its own, which is no reason to refuse the save.
        const uid_t owner =
            geteuid() == 0 ? static_cast<uid_t>(mode.owner) : static_cast<uid_t>(-1);
        [[maybe_unused]] int chowned = fchown(fd, owner, static_cast<gid_t>(mode.group));
        [[maybe_unused]] int chmodded = fchmod(fd, static_cast<mode_t>(mode.bits));
    }
    bool ok = true;
    for (size_t done = 0; ok && done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    if (close(fd) != 0) ok = false;
    if (ok) return NewFileResult::Written;
    unlink(path.c_str());
    return NewFileResult::Failed;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// How long a writer waits for another one to finish its write before it goes on without the
// lock (a writer stopped in a debugger, or one that hangs, must not stop this program).
constexpr auto kUpdateLockWait = std::chrono::seconds(5);
constexpr auto kUpdateLockRetry = std::chrono::milliseconds(5);

FileUpdateLock::FileUpdateLock(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + kUpdateLockWait;
    for (;;) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until)
            return;
        std::this_thread::sleep_for(kUpdateLockRetry);
    }
}

FileUpdateLock::~FileUpdateLock() {
    if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor
}

}  // namespace volmira
