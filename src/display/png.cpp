#include "display/png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace volmira {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    const auto& t = CrcTable();
    for (size_t i = 0; i < n; ++i)
        crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t Get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * w));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < w; ++x) {
            Colour c = picture.Pixel(x, y);
            raw.push_back(static_cast<uint8_t>(RedOf(c)));
            raw.push_back(static_cast<uint8_t>(GreenOf(c)));
            raw.push_back(static_cast<uint8_t>(BlueOf(c)));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    Put32(z, Adler32(raw));

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const Picture& picture, const std::string& path) {
    std::vector<uint8_t> bytes = EncodePng(picture);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::optional<Picture> DecodePng(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    size_t pos = 8;
    uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<uint8_t> z;
    bool ended = false;
    while (pos + 12 <= bytes.size() && !ended) {
        uint32_t len = Get32(&bytes[pos]);
        if (len > bytes.size() - pos - 12) return std::nullopt;
        const uint8_t* type = &bytes[pos + 4];
        const uint8_t* data = &bytes[pos + 8];
        if ((Crc(type, len + 4) ^ 0xFFFFFFFFu) != Get32(data + len)) return std::nullopt;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13) return std::nullopt;
            w = Get32(data);
            h = Get32(data + 4);
            if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return std::nullopt;
            if (data[9] == 2)
                channels = 3;
            else if (data[9] == 6)
                channels = 4;
            else
                return std::nullopt;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            z.insert(z.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        pos += 12 + len;
    }
    if (!ended || channels == 0 || w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    // zlib header, then stored blocks only.
    if (z.size() < 2 || (z[0] & 0x0F) != 8) return std::nullopt;
    std::vector<uint8_t> raw;
    size_t p = 2;
    bool last = false;
    while (!last) {
        if (p + 5 > z.size()) return std::nullopt;
        uint8_t head = z[p];
        if ((head & 0x06) != 0) return std::nullopt;  // compressed block: not ours
        last = head & 1;
        uint32_t n = z[p + 1] | (uint32_t(z[p + 2]) << 8);
        uint32_t nn = z[p + 3] | (uint32_t(z[p + 4]) << 8);
        if ((n ^ 0xFFFF) != nn || p + 5 + n > z.size()) return std::nullopt;
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
    }
    const size_t stride = 1 + static_cast<size_t>(channels) * w;
    if (raw.size() != stride * h) return std::nullopt;
    Picture pic(static_cast<int>(w), static_cast<int>(h));
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * stride];
        if (row[0] != 0) return std::nullopt;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* px = row + 1 + x * channels;
            pic.SetPixel(static_cast<int>(x), static_cast<int>(y), Rgb(px[0], px[1], px[2]));
        }
    }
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
