// Reading gzip files (the FlightGear copies of the X-Plane data are gzip-compressed): a byte
// source that inflates the members of a gzip stream one after another and checks each trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "volnav/byte_source.h"

namespace volmira::volnav {

class GzipSource : public ByteSource {
  public:
    // Takes the compressed bytes from `compressed`, which must outlive this source.
    explicit GzipSource(ByteSource& compressed);
    ~GzipSource() override;
    size_t Read(uint8_t* dst, size_t n) override;  // throws InputError on damaged data

    static bool LooksCompressed(const uint8_t* start, size_t n);  // the gzip magic bytes

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace volmira::volnav
