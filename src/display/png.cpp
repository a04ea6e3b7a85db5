/*
 * Turns pictures into PNG bytes and back, in memory or through a file. Encoding packs the pixels
 * into RGB triples and hands them to stb's writer, which calls back into ZlibCompress for the
 * image data and AppendBytes for the output. Decoding checks the chunk structure and checksums,
 * then the size in the header, and only then lets stb unpack the pixels. The file functions only
 * move whole files between disk and a byte vector, so all format checks sit in DecodePng.
 */
#include "display/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// stb's writer calls this for the image data: zlib at its best compression, in memory that
// stb frees with free().
unsigned char* ZlibCompress(unsigned char* data, int size, int* outSize, int /*quality*/) {
    // compressBound is the worst case for this input, so compress2 cannot run out of room. It
    // takes n as the capacity and leaves the compressed size in it.
    uLongf n = compressBound(static_cast<uLong>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(n));
    if (!out) return nullptr;
    if (compress2(out, &n, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = static_cast<int>(n);
    return out;
}

}  // namespace

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
// These macros must stand before the stb includes, and ZlibCompress before both, because the
// headers expand their implementations here.
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace volmira {

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// With both sides at the limit the RGB data is 16384 * 16384 * 3 = 805,306,368 bytes, which still
// fits an int.
constexpr int kMaxSide = 16384;

uint32_t Get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// stb's reader does not look at the chunks' CRCs: a damaged file is refused here first.
bool ChunksIntact(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    size_t pos = 8;
    // A chunk is 12 bytes besides its data: length, type and CRC, 4 each. With 13 data bytes at
    // position 8 the next chunk starts at 33.
    while (pos + 12 <= bytes.size()) {
        uint32_t len = Get32(&bytes[pos]);
        // Compared by subtraction, which the loop condition keeps from going below zero; adding
        // len to pos could wrap where size_t has 32 bits.
        if (len > bytes.size() - pos - 12) return false;
        const uint8_t* type = &bytes[pos + 4];
        // The CRC covers the type and the data but not the length field.
        uLong crc = crc32(0L, type, static_cast<uInt>(len + 4));
        if (crc != Get32(type + 4 + len)) return false;
        // Bytes after IEND are not looked at; data that runs out before an IEND is refused.
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        pos += 12 + len;
    }
    return false;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const Colour* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            rgb.push_back(static_cast<uint8_t>(RedOf(row[x])));
            rgb.push_back(static_cast<uint8_t>(GreenOf(row[x])));
            rgb.push_back(static_cast<uint8_t>(BlueOf(row[x])));
        }
    }
    std::vector<uint8_t> out;
    if (w <= 0 || h <= 0) return out;
    // The output arrives in pieces, so a failure may leave a part behind; clearing it makes empty
    // the one sign of failure.
    if (!stbi_write_png_to_func(AppendBytes, &out, w, h, 3, rgb.data(), w * 3)) out.clear();
    return out;
}

bool WritePng(const Picture& picture, const std::string& path) {
    std::vector<uint8_t> bytes = EncodePng(picture);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports errors in flushing the buffer.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::optional<Picture> DecodePng(const std::vector<uint8_t>& bytes) {
    if (!ChunksIntact(bytes) || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    // This reads only the header, so an oversized picture is refused before memory for its pixels
    // is allocated.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide)
        return std::nullopt;
    // The 3 asks for RGB whatever the file holds; channels receives the file's own count and is
    // not used.
    unsigned char* rgb = stbi_load_from_memory(data, size, &w, &h, &channels, 3);
    if (!rgb) return std::nullopt;
    Picture pic(w, h);
    for (int y = 0; y < h; ++y) {
        Colour* row = pic.Row(y);
        const unsigned char* src = rgb + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x)
            row[x] = Rgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
    stbi_image_free(rgb);
    return pic;
}

std::optional<Picture> ReadPng(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return DecodePng(bytes);
}

}  // namespace volmira
