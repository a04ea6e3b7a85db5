// Helpers of the volnav tests: files of the source tree, temporary folders, readers over text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "volnav/byte_source.h"
#include "volnav/line_reader.h"

namespace volmira::volnav::test {

inline std::string SourcePath(const std::string& rel) {
    const char* env = std::getenv("VOLMIRA_SOURCE_DIR");
    std::string root = env && *env ? env : VOLMIRA_SOURCE_DIR;
    return (std::filesystem::path(root) / rel).string();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed at the end of the test. Its name
// is its own (the tests of other checkouts may run at the same time on the machine).
class TempDir {
  public:
    explicit TempDir(const std::string& name) {
        std::random_device random;
        do
            path_ = std::filesystem::temp_directory_path() /
                    ("volnav-test-" + name + "-" + std::to_string(random()));
        while (!std::filesystem::create_directories(path_));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path(const std::string& name = "") const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A line reader over a text in memory.
class TextLines {
  public:
    explicit TextLines(std::string text)
        : text_(std::move(text)), source_(text_), lines_(source_) {}
    LineReader& operator*() { return lines_; }

  private:
    std::string text_;
    MemorySource source_;
    LineReader lines_;
};

}  // namespace volmira::volnav::test
