#include "volnav/gzip_source.h"

#include <zlib.h>

#include <vector>

#include "navdata/format.h"

namespace volmira::volnav {

struct GzipSource::State {
    ByteSource& in;
    uint64_t limit;
    uint64_t total = 0;
    z_stream z{};
    std::vector<uint8_t> buf = std::vector<uint8_t>(64 * 1024);
    bool started = false;  // inflateInit2 done
    bool memberEnded = false;
    bool inputEnded = false;
    bool done = false;

    State(ByteSource& source, uint64_t max) : in(source), limit(max) {}
    ~State() {
        if (started) inflateEnd(&z);
    }

    // More compressed bytes when zlib has used what it had; false at the end of the input.
    bool Refill() {
        if (z.avail_in > 0) return true;
        if (inputEnded) return false;
        size_t n = in.Read(buf.data(), buf.size());
        if (n == 0) {
            inputEnded = true;
            return false;
        }
        z.next_in = buf.data();
        z.avail_in = static_cast<uInt>(n);
        return true;
    }
};

GzipSource::GzipSource(ByteSource& compressed, uint64_t limit)
    : s_(std::make_unique<State>(compressed, limit)) {}

GzipSource::~GzipSource() = default;

bool GzipSource::LooksCompressed(const uint8_t* start, size_t n) {
    return n >= 2 && start[0] == 0x1F && start[1] == 0x8B;
}

size_t GzipSource::Read(uint8_t* dst, size_t n) {
    State& s = *s_;
    if (s.done || n == 0) return 0;
    if (!s.started) {
        if (inflateInit2(&s.z, 15 + 16) != Z_OK)  // a gzip wrapper only
            throw InputError("cannot start the gzip decoder");
        s.started = true;
    }
    // zlib counts in uInt; a read larger than that is given in parts by the caller's loop.
    if (n > (1u << 30)) n = 1u << 30;
    s.z.next_out = dst;
    s.z.avail_out = static_cast<uInt>(n);
    while (s.z.avail_out == n) {
        if (s.memberEnded) {
            // Another member may follow; the end of the input after a whole member is the end.
            if (!s.Refill()) {
                s.done = true;
                return 0;
            }
            inflateReset(&s.z);
            s.memberEnded = false;
        }
        if (!s.Refill()) throw InputError("the compressed data end early");
        int r = inflate(&s.z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            s.memberEnded = true;
        } else if (r == Z_BUF_ERROR && s.z.avail_in == 0) {
            continue;  // it needs more input
        } else if (r != Z_OK) {
            throw InputError(std::string("damaged compressed data (") +
                             (s.z.msg ? s.z.msg : "zlib error") + ")");
        }
    }
    size_t got = n - s.z.avail_out;
    s.total += got;
    if (s.total > s.limit)
        throw InputError(Format("inflates to more than %d MiB: not a data file",
                                static_cast<int64_t>(s.limit >> 20)));
    return got;
}

}  // namespace volmira::volnav
