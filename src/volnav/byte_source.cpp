#include "volnav/byte_source.h"

#include <cstring>

#include "navdata/files.h"

namespace volmira::volnav {

size_t MemorySource::Read(uint8_t* dst, size_t n) {
    size_t k = std::min(n, bytes_.size() - pos_);
    if (k > 0) std::memcpy(dst, bytes_.data() + pos_, k);
    pos_ += k;
    return k;
}

FileSource::~FileSource() {
    if (file_) std::fclose(file_);
}

bool FileSource::Open(const std::string& path) {
    if (file_) std::fclose(file_);
    position_ = size_ = 0;
    file_ = OpenFileForReading(path);  // a FIFO is refused, not waited on
    if (!file_) return false;
    // The size is only for the progress line; a file that cannot seek reports 0.
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        long end = std::ftell(file_);
        if (end > 0) size_ = static_cast<uint64_t>(end);
    }
    std::fseek(file_, 0, SEEK_SET);
    return true;
}

size_t FileSource::Read(uint8_t* dst, size_t n) {
    if (!file_) return 0;
    size_t k = std::fread(dst, 1, n, file_);
    if (k == 0 && std::ferror(file_)) throw InputError("read error");
    position_ += k;
    return k;
}

}  // namespace volmira::volnav
