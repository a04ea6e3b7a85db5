#include "navdata/files.h"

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

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

void TextLineReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool TextLineReader::ReadLine(std::string& line) {
    line.clear();
    if (!file_) return false;
    int c;
    size_t count = 0;
    while ((c = std::fgetc(file_)) != EOF && c != '\n') {
        ++count;
        if (line.size() <= kMaxLine) line += static_cast<char>(c);
    }
    if (c == EOF && count == 0) return false;
    // The CR of a CR LF end is not part of the line; beyond kMaxLine it is cut off anyway.
    if (count <= kMaxLine + 1 && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    TextLineReader reader;
    if (!reader.Open(path)) return false;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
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

std::vector<std::string> FindFiles(const std::string& pattern) { return PlatformFindFiles(pattern); }

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    return !PlatformFindFiles(path).empty();
}

}  // namespace volmira
