// Files for tests: a directory of their own that goes away afterwards, and whole-file helpers.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace volmira::testing {

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ =
                base / ("volmira-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return path_.string(); }
    // A path inside, with the system's separators.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Creates the subdirectory (and its parents) and returns its path.
    std::string Dir(const std::string& relative) const {
        std::filesystem::path p = path_ / std::filesystem::path(relative).make_preferred();
        std::filesystem::create_directories(p);
        return p.string();
    }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines joined with the given end after each.
template <typename Lines>
std::string JoinLines(const Lines& lines, const std::string& end = "\r\n") {
    std::string s;
    for (const auto& l : lines)
        s += std::string(l) + end;
    return s;
}

}  // namespace volmira::testing
