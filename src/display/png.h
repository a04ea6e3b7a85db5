// PNG files of pictures, written and read with stb's PNG code; zlib compresses the image data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/picture.h"

namespace volmira {

// 8-bit RGB, no interlace.
std::vector<uint8_t> EncodePng(const Picture& picture);
// False when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

// Reads any PNG (the alpha channel, if any, is ignored). A file whose chunks fail their checksum
// or that cannot be decoded gives nothing.
std::optional<Picture> DecodePng(const std::vector<uint8_t>& bytes);
std::optional<Picture> ReadPng(const std::string& path);

}  // namespace volmira
