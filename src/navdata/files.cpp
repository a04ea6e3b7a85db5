#include "navdata/files.h"

#include <algorithm>
#include <cstring>

#include "navdata/files_platform.h"
#include "navdata/text.h"

namespace volmira {

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/' || a.back() == '\\') return a + b;
    return a + kPathSeparator + b;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

TextLineReader::~TextLineReader() {
    Close();
}

namespace {
constexpr size_t kBlock = 1 << 16;

// What is left of a line of count characters whose first characters are kept in [data, data+n):
// the CR of a CR LF end goes, and then the first kMaxLine characters remain.
std::string_view CutLine(const char* data, size_t n, size_t count) {
    if (count <= TextLineReader::kMaxLine + 1 && n > 0 && data[n - 1] == '\r') --n;
    if (n > TextLineReader::kMaxLine) n = TextLineReader::kMaxLine;
    return std::string_view(data, n);
}
}  // namespace

bool TextLineReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    buffer_.resize(kBlock);
    // A directory opens on some systems but cannot be read: that is a file that cannot be opened.
    if (!Fill() && std::ferror(file_)) {
        Close();
        return false;
    }
    return true;
}

void TextLineReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    pos_ = end_ = 0;
    carry_.clear();
}

bool TextLineReader::Fill() {
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

bool TextLineReader::ReadLine(std::string_view& line) {
    line = {};
    if (!file_) return false;
    carry_.clear();
    size_t count = 0;  // characters of the line so far, beyond what carry_ keeps too
    for (;;) {
        if (pos_ < end_) {
            const char* start = buffer_.data() + pos_;
            const void* lf = std::memchr(start, '\n', end_ - pos_);
            size_t n = lf ? static_cast<const char*>(lf) - start : end_ - pos_;
            if (lf && count == 0) {
                pos_ += n + 1;
                line = CutLine(start, n, n);
                return true;
            }
            if (carry_.size() <= kMaxLine)
                carry_.append(start, std::min(n, kMaxLine + 1 - carry_.size()));
            count += n;
            pos_ += n;
            if (lf) {
                ++pos_;
                line = CutLine(carry_.data(), carry_.size(), count);
                return true;
            }
        }
        if (!Fill()) {
            if (count == 0) return false;
            line = CutLine(carry_.data(), carry_.size(), count);
            return true;
        }
    }
}

bool TextLineReader::ReadLine(std::string& line) {
    std::string_view view;
    bool ok = ReadLine(view);
    line.assign(view.data(), view.size());
    return ok;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    TextLineReader reader;
    if (!reader.Open(path)) return false;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return true;
}

bool WriteTextFileReplacing(const std::string& path, const std::vector<std::string>& lines) {
    std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size() ||
            std::fwrite("\r\n", 1, 2, f) != 2) {
            ok = false;
            break;
        }
    }
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = MoveReplacing(temp, path);
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace volmira

namespace volmira {

std::vector<std::string> FindFiles(const std::string& pattern) {
    return PlatformFindFiles(pattern);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    return !PlatformFindFiles(path).empty();
}

std::string DataDirectory(const std::string& exeDir) {
    return JoinPath(exeDir, "DATA");
}
std::string PlanDirectory(const std::string& exeDir) {
    return JoinPath(exeDir, "FLPN");
}

}  // namespace volmira
