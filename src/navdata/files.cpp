#include "navdata/files.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "navdata/files_platform.h"
#include "navdata/text.h"

namespace volmira {

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/' || a.back() == '\\') return a + b;
    return a + kPathSeparator + b;
}

bool IsDeviceName(const std::string& name) {
    // The device is the part before the first dot, without the blanks that end it.
    std::string base = Upper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device) return true;
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    const std::string number = base.substr(3);
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits 1, 2 and 3 (Latin-1 and
    // UTF-8), which Windows takes as devices too.
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
    for (const char* superscript : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
        if (number == superscript) return true;
    return false;
}

namespace {

// Characters no file name holds on one of the two systems, or that make it a control text.
bool RefusedInFileName(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
    return std::strchr("/\\:*?<>\"|", c) != nullptr;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.find_first_not_of('.') == std::string::npos) return false;  // empty, ".", "..", ...
    for (char c : name)
        if (RefusedInFileName(static_cast<unsigned char>(c))) return false;
    return !IsDeviceName(name);
}

TextLineReader::~TextLineReader() {
    Close();
}

namespace {
constexpr size_t kBlock = 1 << 16;
constexpr int kReplacingAttempts = 100;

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
    if (OpenRegularFile(path, file_) != OpenResult::Opened) return false;
    buffer_.resize(kBlock);
    // A file whose first read fails is a file that cannot be opened.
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

std::FILE* OpenFileForReading(const std::string& path) {
    std::FILE* f = nullptr;
    return OpenRegularFile(path, f) == OpenResult::Opened ? f : nullptr;
}

WholeFile ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    std::FILE* f = nullptr;
    switch (OpenRegularFile(path, f)) {
        case OpenResult::Missing:
            return WholeFile::Missing;
        case OpenResult::Failed:
            return WholeFile::Unreadable;
        case OpenResult::Opened:
            break;
    }
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        content.append(block, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        content.clear();
        return WholeFile::Unreadable;
    }
    return WholeFile::Read;
}

bool WriteFileReplacing(const std::string& path, std::string_view content) {
    if (IsReadOnlyFile(path)) return false;
    const KeptMode mode = ModeOf(path);
    // A name of our own beside the target: ".new", or when something has that name already
    // (a file left by another writer, a planted link), ".new" and a number.
    for (int attempt = 0; attempt < kReplacingAttempts; ++attempt) {
        const std::string temp =
            path + (attempt == 0 ? std::string(".new") : ".new" + std::to_string(attempt));
        switch (CreateNewFile(temp, content, mode)) {
            case NewFileResult::Exists:
                continue;
            case NewFileResult::Failed:
                return false;
            case NewFileResult::Written:
                if (MoveReplacing(temp, path)) return true;
                std::remove(temp.c_str());
                return false;
        }
    }
    return false;
}

bool WriteTextFileReplacing(const std::string& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    return WriteFileReplacing(path, content);
}

}  // namespace volmira

namespace volmira {

std::vector<std::string> FindFiles(const std::string& pattern) {
    return PlatformFindFiles(pattern);
}

bool IsRegularFile(const std::string& path) {
    return PlatformIsRegularFile(path);
}

std::vector<std::string> FindRegularFiles(const std::string& pattern) {
    std::vector<std::string> names = PlatformFindFiles(pattern);
#ifdef _WIN32
    const size_t slash = pattern.find_last_of("/\\");
#else
    const size_t slash = pattern.find_last_of('/');
#endif
    // The directory with its separator: JoinPath then adds none.
    const std::string dir =
        slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::erase_if(names,
                  [&](const std::string& name) { return !IsRegularFile(JoinPath(dir, name)); });
    return names;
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
