// Where volnav's readers take their bytes from: a file, a text in memory, or a decompressor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace volmira::volnav {

// A file that cannot be read or whose compressed data is damaged; the message names the cause.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to n bytes into dst; 0 only at the end.
    virtual size_t Read(uint8_t* dst, size_t n) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    size_t Read(uint8_t* dst, size_t n) override;

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

class FileSource : public ByteSource {
  public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Open(const std::string& path);
    size_t Read(uint8_t* dst, size_t n) override;
    uint64_t Size() const { return size_; }
    uint64_t Position() const { return position_; }

  private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

}  // namespace volmira::volnav
