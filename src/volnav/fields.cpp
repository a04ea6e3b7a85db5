#include "volnav/fields.h"

#include "navdata/text.h"

namespace volmira::volnav {

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
}

std::string_view RestFrom(std::string_view line, const std::vector<std::string_view>& fields,
                          size_t first) {
    if (first >= fields.size()) return {};
    size_t offset = static_cast<size_t>(fields[first].data() - line.data());
    std::string_view rest = line.substr(offset);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    return rest;
}

double Decimal(std::string_view field) {
    return ToDecimal(std::string(field));
}
int32_t Integer(std::string_view field) {
    return ToInteger(std::string(field));
}

int32_t WholeNumber(std::string_view field) {
    double v = Decimal(field);
    if (!(v > -1e9 && v < 1e9))
        throw ConversionError("'" + std::string(field) + "' is out of range");
    return static_cast<int32_t>(v);
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F and the code points they stand for.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char FromCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// The length of a well-formed UTF-8 sequence at p, with its code point; 0 when there is none.
size_t Utf8Sequence(std::string_view s, size_t p, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[p]);
    size_t n;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (p + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[p + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    return n;
}

}  // namespace

std::string ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += c < 32 || c == 127 ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = Utf8Sequence(text, i, cp);
        if (n == 0) {
            out += static_cast<char>(c);
            ++i;
        } else {
            out += FromCodePoint(cp);
            i += n;
        }
    }
    return Trim(out);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace volmira::volnav
