#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>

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
    std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash);
    if (dir.empty()) dir = "/";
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

bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace volmira
