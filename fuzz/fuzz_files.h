// For the fuzz targets: a directory of their own for the run, and the input written to a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace volmira::fuzzing {

// A fresh directory under the system's temporary directory, removed when the process ends.
// The path lives on the heap for the whole process, so the exit handler can still read it.
inline const std::string& RunDir() {
    static const std::string* dir = [] {
        auto* path = new std::string(
            (std::filesystem::temp_directory_path() / "volmira-fuzz-XXXXXX").string());
        if (!mkdtemp(path->data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(RunDir(), ec);
        });
        return path;
    }();
    return *dir;
}

// Writes the bytes to RunDir()/relative (creating its directories) and returns the path.
inline std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    std::filesystem::path path = std::filesystem::path(RunDir()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path.string();
}

}  // namespace volmira::fuzzing
