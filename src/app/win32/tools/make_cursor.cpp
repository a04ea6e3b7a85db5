// Writes the finger cursor of resources/cursor.cpp as a Windows .cur file (one 32 x 32
// monochrome image with its hot spot), for the program's resources.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "resources/pictures.h"

namespace {

void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One plane of the image: rows from the bottom, 4 bytes a row.
void PutPlane(std::vector<uint8_t>& out, const uint8_t* plane) {
    constexpr int n = volmira::CursorImage::kSize;
    for (int y = n - 1; y >= 0; --y)
        for (int b = 0; b < n / 8; ++b)
            out.push_back(plane[y * n / 8 + b]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor FILE.cur\n");
        return 2;
    }
    const volmira::CursorImage& c = volmira::FingerCursor();
    constexpr int n = volmira::CursorImage::kSize;
    constexpr uint32_t headerSize = 40, paletteSize = 8, planeSize = n * n / 8;
    constexpr uint32_t imageSize = headerSize + paletteSize + 2 * planeSize;

    std::vector<uint8_t> out;
    // The directory: reserved, type 2 (cursor), one image.
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, 1);
    // Its entry: size, no palette count, the hot spot, the image's size and place.
    out.push_back(n);
    out.push_back(n);
    out.push_back(0);
    out.push_back(0);
    Put16(out, static_cast<unsigned>(c.hotX));
    Put16(out, static_cast<unsigned>(c.hotY));
    Put32(out, imageSize);
    Put32(out, 22);
    // The image: a 1-bit bitmap of double height (the XOR plane, then the AND plane).
    Put32(out, headerSize);
    Put32(out, n);
    Put32(out, 2 * n);
    Put16(out, 1);
    Put16(out, 1);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    Put32(out, 0x00000000);  // black
    Put32(out, 0x00FFFFFF);  // white
    PutPlane(out, c.xorPlane.data());
    PutPlane(out, c.andPlane.data());

    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
