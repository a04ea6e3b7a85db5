// Text lines from a byte source: LF or CR LF ends a line (neither is part of it), a final line
// without its end counts. Unlike the program's own 255-character reader, lines keep their full
// length: the header lines of the X-Plane files are longer than that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "volnav/byte_source.h"

namespace volmira::volnav {

class LineReader {
  public:
    explicit LineReader(ByteSource& source) : source_(source) {}
    // The next line; false at the end. The view stays valid until the next call.
    bool Next(std::string_view& line);
    int64_t LineNumber() const { return lineNumber_; }  // of the line last returned, from 1
    // False for a last line without its line end (a file cut in the middle of a line).
    bool LineEnded() const { return lineEnded_; }

    static constexpr size_t kMaxLine = 1 << 20;  // a longer line is an error (not a text file)

  private:
    bool Fill();
    ByteSource& source_;
    std::vector<char> buf_ = std::vector<char>(256 * 1024);
    size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    int64_t lineNumber_ = 0;
    bool lineEnded_ = true;
};

// A data file opened for reading: plain or gzip-compressed (found by its first bytes), with the
// share of the file read so far for a progress line.
class InputFile {
  public:
    bool Open(const std::string& path);  // false when it cannot be opened
    LineReader& Lines() { return *lines_; }
    double Progress() const;  // 0 to 1
    bool Compressed() const { return gzip_ != nullptr; }
    uint64_t Size() const { return file_.Size(); }

  private:
    FileSource file_;
    std::unique_ptr<ByteSource> gzip_;
    std::unique_ptr<ByteSource> peeked_;
    std::unique_ptr<LineReader> lines_;
};

}  // namespace volmira::volnav
