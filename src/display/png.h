// PNG files of pictures: written with stored (uncompressed) deflate blocks, so that no
// compression library is needed; read back in the same form for the golden-picture tests.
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

// Reads a PNG of 8-bit RGB or RGBA whose image data uses only stored deflate blocks (as
// EncodePng writes them) and filter type 0. Anything else gives nothing.
std::optional<Picture> DecodePng(const std::vector<uint8_t>& bytes);
std::optional<Picture> ReadPng(const std::string& path);

}  // namespace volmira
