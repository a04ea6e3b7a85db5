/*
 * Cuts a byte stream into lines inside one buffer, and opens plain or gzip files as such a stream.
 * InputFile::Open chains the sources: the file, the peeked bytes put back in front of it, an
 * inflating source when those bytes are the gzip magic, then the LineReader. Next hands out views
 * into the buffer between begin_ and end_; when it finds no line end there, Fill moves or grows
 * the buffer, which makes earlier views invalid.
 */
#include "volnav/line_reader.h"

#include <cstring>

#include "volnav/gzip_source.h"

namespace volmira::volnav {

bool LineReader::Fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A full buffer here holds one unfinished line: it doubles from 256 KiB to 1 MiB, and a line
    // that fills that too is an error.
    if (end_ == buf_.size()) {
        if (buf_.size() >= kMaxLine) throw InputError("a line is too long for a text file");
        buf_.resize(buf_.size() * 2);
    }
    size_t n = source_.Read(reinterpret_cast<uint8_t*>(buf_.data()) + end_, buf_.size() - end_);
    if (n == 0) eof_ = true;
    end_ += n;
    return n > 0;
}

bool LineReader::Next(std::string_view& line) {
    size_t scanned = begin_;
    for (;;) {
        const char* start = buf_.data() + scanned;
        const void* lf = std::memchr(start, '\n', end_ - scanned);
        if (lf) {
            size_t at = static_cast<size_t>(static_cast<const char*>(lf) - buf_.data());
            size_t stop = at;
            if (stop > begin_ && buf_[stop - 1] == '\r') --stop;
            line = std::string_view(buf_.data() + begin_, stop - begin_);
            begin_ = at + 1;
            ++lineNumber_;
            lineEnded_ = true;
            return true;
        }
        // The distance is kept rather than the position, since Fill may shift begin_ to 0; bytes
        // already searched are not searched again.
        size_t pending = end_ - begin_;
        if (!Fill()) {
            if (end_ == begin_) return false;
            size_t stop = end_;
            if (buf_[stop - 1] == '\r') --stop;
            line = std::string_view(buf_.data() + begin_, stop - begin_);
            begin_ = end_;
            ++lineNumber_;
            lineEnded_ = false;
            return true;
        }
        scanned = begin_ + pending;  // Fill moved the pending bytes to the start
    }
}

namespace {
// Gives back the bytes looked at to tell a gzip file, then the rest of the file.
class PeekedSource : public ByteSource {
  public:
    // head is a local array of Open, so its bytes are copied.
    PeekedSource(ByteSource& rest, const uint8_t* head, size_t n)
        : rest_(rest), head_(head, head + n) {}
    size_t Read(uint8_t* dst, size_t n) override {
        if (pos_ < head_.size()) {
            size_t k = std::min(n, head_.size() - pos_);
            std::memcpy(dst, head_.data() + pos_, k);
            pos_ += k;
            return k;
        }
        return rest_.Read(dst, n);
    }

  private:
    ByteSource& rest_;
    std::vector<uint8_t> head_;
    size_t pos_ = 0;
};
}  // namespace

bool InputFile::Open(const std::string& path) {
    if (!file_.Open(path)) return false;
    uint8_t head[2];
    size_t n = file_.Read(head, 2);
    // A read may give less than asked, so one more byte is tried before the file counts as shorter
    // than the magic.
    if (n == 1) n += file_.Read(head + 1, 1);
    peeked_ = std::make_unique<PeekedSource>(file_, head, n);
    if (GzipSource::LooksCompressed(head, n)) {
        gzip_ = std::make_unique<GzipSource>(*peeked_);
        lines_ = std::make_unique<LineReader>(*gzip_);
    } else {
        lines_ = std::make_unique<LineReader>(*peeked_);
    }
    return true;
}

double InputFile::Progress() const {
    if (file_.Size() == 0) return 0;
    double p = static_cast<double>(file_.Position()) / static_cast<double>(file_.Size());
    return p > 1 ? 1 : p;
}

}  // namespace volmira::volnav
