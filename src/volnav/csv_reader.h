// Comma-separated records as OurAirports writes them: fields may be quoted with '"', a quote in
// a quoted field is doubled, and a quoted field may hold commas and line ends.
#pragma once

#include <string>
#include <vector>

#include "volnav/line_reader.h"

namespace volmira::volnav {

class CsvReader {
  public:
    explicit CsvReader(LineReader& lines) : lines_(lines) {}
    // The next record; false at the end. Throws InputError for a quote left open at the end
    // and for a quoted field longer than kMaxQuoted (a quote that is never closed).
    bool Next(std::vector<std::string>& fields);
    int64_t RecordLine() const { return recordLine_; }  // the line the record began on

    static constexpr size_t kMaxQuoted = 64 * 1024;

  private:
    LineReader& lines_;
    int64_t recordLine_ = 0;
};

// The positions of named columns in the header record; -1 for a name that is missing.
class CsvColumns {
  public:
    explicit CsvColumns(const std::vector<std::string>& header) : header_(header) {}
    int Find(const std::string& name) const;

  private:
    std::vector<std::string> header_;
};

}  // namespace volmira::volnav
