/*
 * Splits the lines of a LineReader into records, one for each call of Next, and finds columns by
 * their header name. A quote still open at a line's end makes Next fetch another line into the
 * same field, so one record may span several lines.
 */
#include "volnav/csv_reader.h"

#include "navdata/format.h"

namespace volmira::volnav {

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    std::string_view line;
    do {
        if (!lines_.Next(line)) return false;
    } while (line.empty());  // blank lines hold no record
    recordLine_ = lines_.LineNumber();
    std::string field;
    bool quoted = false;
    size_t i = 0;
    if (recordLine_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a UTF-8 mark
    for (;;) {
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (quoted) {
                if (c != '"') {
                    field += c;
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == ',') {
                fields.push_back(std::move(field));
                // A moved-from string has unspecified content, and the opening-quote test below
                // needs an empty field.
                field.clear();
            } else if (c == '"' && field.empty()) {
                // A quote opens quoting only while the field is empty; in 5"x it is an ordinary
                // character.
                quoted = true;
            } else {
                field += c;
            }
        }
        if (!quoted) break;
        if (field.size() > kMaxQuoted)
            throw InputError(
                Format("a quoted field opened on line %d is longer than %d characters (a quote not "
                       "closed?)",
                       recordLine_, static_cast<int64_t>(kMaxQuoted)));
        // A line end inside quotes belongs to the field.
        if (!lines_.Next(line))
            throw InputError(Format("a quoted field opened on line %d is not closed", recordLine_));
        field += '\n';
        i = 0;
    }
    // No comma ends the last field: "a,b," gives three fields, the last one empty.
    fields.push_back(std::move(field));
    return true;
}

// The match is exact, and the first of equal names wins.
int CsvColumns::Find(const std::string& name) const {
    for (size_t i = 0; i < header_.size(); ++i)
        if (header_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace volmira::volnav
