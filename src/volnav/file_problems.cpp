/*
 * Reads a whole plan file into memory within a fixed limit, and after a failed write works out a
 * reason a user can act on. Both public functions look at the path's status first and turn to the
 * system's error text only when no plainer reason is found. The status calls take an error_code,
 * so a missing file or folder becomes text and not an exception.
 */
#include "volnav/file_problems.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "navdata/format.h"

namespace volmira::volnav {

namespace fs = std::filesystem;

namespace {

// One write bit of owner, group or others is enough, so true does not prove that this process may
// write; a status that cannot be read counts as not writable.
bool Writable(const fs::path& p) {
    std::error_code ec;
    fs::perms perms = fs::status(p, ec).permissions();
    return !ec && (perms & (fs::perms::owner_write | fs::perms::group_write |
                            fs::perms::others_write)) != fs::perms::none;
}

}  // namespace

bool ReadPlanBytes(const std::string& path, std::string& bytes, std::string& problem) {
    std::error_code ec;
    const fs::path p(path);
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        problem = "no such file";
        return false;
    }
    if (fs::is_directory(st)) {
        problem = "it is a folder";
        return false;
    }
    if (!fs::is_regular_file(st)) {
        problem = "it is not a file (a device or a pipe)";  // which could be read without end
        return false;
    }
    const uintmax_t size = fs::file_size(p, ec);
    if (!ec && size > kMaxPlanBytes) {
        problem =
            Format("it is %d MiB, and a plan file is read up to %d MiB",
                   static_cast<int64_t>(size >> 20), static_cast<int64_t>(kMaxPlanBytes >> 20));
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    // Read to its end, never beyond the limit (the file may grow while it is read).
    bytes.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
        // Checked after each append, so `bytes` overshoots the limit by at most one buffer of
        // 65536 bytes, and after a failure it may hold part of the file.
        if (bytes.size() > kMaxPlanBytes) {
            std::fclose(f);
            problem = Format("it is more than %d MiB, and a plan file is read up to %d MiB",
                             static_cast<int64_t>(kMaxPlanBytes >> 20),
                             static_cast<int64_t>(kMaxPlanBytes >> 20));
            return false;
        }
    }
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may set errno itself.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        problem = std::strerror(error);
        return false;
    }
    return true;
}

std::string WriteProblem(const std::string& path, int error) {
    std::error_code ec;
    const fs::path p(path);
    const fs::file_status st = fs::status(p, ec);
    if (fs::is_directory(st)) return "it is a folder";
    if (fs::exists(st) && !Writable(p)) return "the file is read-only";
    fs::path parent = p.parent_path();
    // A bare name such as plan.pln has an empty parent, which means the current folder.
    if (parent.empty()) parent = ".";
    const fs::file_status folder = fs::status(parent, ec);
    if (!fs::exists(folder)) return "the folder " + parent.string() + " does not exist";
    if (!fs::is_directory(folder)) return parent.string() + " is not a folder";
    if (!Writable(parent)) return "the folder " + parent.string() + " is read-only";
    return error != 0 ? std::string(std::strerror(error)) : "the system gives no reason";
}

}  // namespace volmira::volnav
