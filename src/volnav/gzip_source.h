// Reading gzip files (the FlightGear copies of the X-Plane data are gzip-compressed): a byte
// source that inflates the members of a gzip stream one after another, through zlib, a piece at
// a time, and checks each trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "volnav/byte_source.h"

namespace volmira::volnav {

class GzipSource : public ByteSource {
  public:
    // Takes the compressed bytes from `compressed`, which must outlive this source. More than
    // `limit` inflated bytes is an error: no navigation data file comes near the default.
    explicit GzipSource(ByteSource& compressed, uint64_t limit = kMaxInflated);
    ~GzipSource() override;
    size_t Read(uint8_t* dst, size_t n) override;  // throws InputError on damaged data

    static bool LooksCompressed(const uint8_t* start, size_t n);  // the gzip magic bytes

    static constexpr uint64_t kMaxInflated = uint64_t{1} << 30;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace volmira::volnav
