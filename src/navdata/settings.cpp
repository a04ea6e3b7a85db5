#include "navdata/settings.h"

#include <optional>
#include <string_view>
#include <vector>

#include "navdata/files.h"
#include "navdata/files_platform.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// One physical line of the file: its text and its end ("\r\n", "\n" or "" for a last line).
struct RawLine {
    std::string text;
    std::string_view end;  // one of the literals below
};

constexpr std::string_view kCrLf = "\r\n", kLf = "\n";

// The file's lines; Missing and Unreadable as ReadWholeFile says (no lines then).
WholeFile ReadRaw(const std::string& path, std::vector<RawLine>& lines) {
    lines.clear();
    std::string all;
    const WholeFile read = ReadWholeFile(path, all);
    if (read != WholeFile::Read) return read;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t lf = all.find('\n', pos);
        RawLine line;
        if (lf == std::string::npos) {
            line.text = all.substr(pos);
            pos = all.size();
        } else {
            line.text = all.substr(pos, lf - pos);
            line.end = kLf;
            pos = lf + 1;
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = kCrLf;
            }
        }
        lines.push_back(std::move(line));
    }
    return WholeFile::Read;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

// The section a line opens: "[" name "]" with blanks allowed around the line and the name
// (anything after the "]" is ignored). A line without its "]" opens no section.
std::optional<std::string> SectionOf(const std::string& text) {
    std::string t = TrimLeft(text);
    if (t.empty() || t[0] != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// Key and value of a line "key = value"; nullopt for lines without "=" or without a key.
// There is no comment syntax: ";X=1" is the key ";X", which no one asks for.
struct KeyLine {
    std::string key;
    std::string value;
};

std::optional<KeyLine> KeyOf(const std::string& text) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    KeyLine k{Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))};
    if (k.key.empty()) return std::nullopt;
    return k;
}

struct Found {
    int sectionLine = -1;  // line index of the first matching section header
    int lastLine = -1;     // last non-blank line of that section (its header when empty)
    int keyLine = -1;      // line index of the first matching key within it
    std::string value;
};

// Only the first section of the name counts, and in it the first line of the key. Lines before
// the first section header belong to no section.
Found Find(const std::vector<RawLine>& lines, const std::string& section, const std::string& key) {
    Found f;
    bool inside = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& text = lines[i].text;
        if (auto s = SectionOf(text)) {
            if (inside) break;
            if (EqualNoCase(*s, section)) {
                inside = true;
                f.sectionLine = f.lastLine = i;
            }
            continue;
        }
        if (!inside) continue;
        if (!Trim(text).empty()) f.lastLine = i;
        if (f.keyLine < 0) {
            if (auto k = KeyOf(text); k && EqualNoCase(k->key, key)) {
                f.keyLine = i;
                f.value = k->value;
            }
        }
    }
    return f;
}

// The value of the key, if the file, the section and the key are there.
std::optional<std::string> Lookup(const std::string& path, const std::string& section,
                                  const std::string& key) {
    std::string s = Trim(section), k = Trim(key);
    if (s.empty() || k.empty()) return std::nullopt;
    std::vector<RawLine> lines;
    if (ReadRaw(path, lines) != WholeFile::Read) return std::nullopt;
    Found f = Find(lines, s, k);
    if (f.keyLine < 0) return std::nullopt;
    return f.value;
}

std::string StripQuotes(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

int32_t SettingsIntegerValue(const std::string& text) {
    std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && t[i] == '-') negative = true, ++i;
    uint32_t value = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(t[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

std::string Settings::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    std::optional<std::string> found = Lookup(path_, section, key);
    std::string value = found ? StripQuotes(*found) : def;
    if (value.size() > kMaxText) value.resize(kMaxText);
    return value;
}

int32_t Settings::ReadInteger(const std::string& section, const std::string& key,
                              int32_t def) const {
    std::optional<std::string> found = Lookup(path_, section, key);
    if (!found) return def;
    return SettingsIntegerValue(StripQuotes(*found));
}

bool Settings::WriteString(const std::string& sectionName, const std::string& keyName,
                           const std::string& value) {
    std::string section = Trim(sectionName), key = Trim(keyName);
    if (path_.empty() || section.empty() || key.empty()) return false;
    // Another program on the same folder (a second console, volmira beside volmira-console)
    // may write its own key meanwhile: the file is read, changed and replaced under one lock,
    // so that the other keys are kept as the file holds them now.
    const FileUpdateLock lock(path_);
    std::vector<RawLine> lines;
    if (ReadRaw(path_, lines) == WholeFile::Unreadable) {
        // Writing the one key would replace every other setting of the file.
        if (!warned_) {
            warned_ = true;
            warning_ = path_ +
                       " cannot be read: Volmira goes on with its default settings and does not "
                       "write the file, so that the settings in it are kept.";
        }
        return false;
    }
    std::string_view eol = kCrLf;
    for (const RawLine& l : lines)
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }
    Found f = Find(lines, section, key);
    if (f.keyLine >= 0) {
        // Keep the key as it is spelt in the file, and whatever ends the line.
        const std::string& t = lines[f.keyLine].text;
        std::string name = Trim(t.substr(0, t.find('=')));
        lines[f.keyLine].text = name + "=" + value;
    } else if (f.sectionLine >= 0) {
        RawLine added{key + "=" + value, eol};
        if (lines[f.lastLine].end.empty()) lines[f.lastLine].end = eol;
        lines.insert(lines.begin() + f.lastLine + 1, added);
    } else {
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
        lines.push_back({"[" + section + "]", eol});
        lines.push_back({key + "=" + value, eol});
    }
    std::string content;
    for (const RawLine& l : lines) {
        content += l.text;
        content += l.end;
    }
    return WriteFileReplacing(path_, content);
}

bool Settings::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    return WriteString(section, key, Format("%d", value));
}

}  // namespace volmira
