// What the three X-Plane readers share: the two header lines and the progress callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/line_reader.h"
#include "volnav/source_data.h"

namespace volmira::volnav {

// Called now and then while a long file is read, so that the caller can show its progress.
using ProgressTick = std::function<void()>;

// Reads the two header lines ("I" or "A", or an empty line, then the version and the copyright
// notice) and returns the version. Throws InputError when the file has no such header.
int ReadXPlaneHeader(LineReader& lines, const std::string& fileKind);

// The error for a version the reader does not know: "nav.dat version 740 is not supported (...)".
[[noreturn]] void UnsupportedVersion(const std::string& fileKind, int version,
                                     const std::string& supported);

// For a row that is not the closing "99" line: false when it has no line end, so that it is the
// last line of a file cut short, maybe in the middle of the row. It is then not used, and the
// file is marked cut short.
bool WholeRow(const LineReader& lines, SourceData& out);
// After the rows: a file whose closing "99" line was not met is marked cut short.
void NoteEnd(const LineReader& lines, bool closed, SourceData& out);

inline constexpr int kTickLines = 1 << 16;

// The rows after the header up to the closing "99" line: each row's line and fields go to
// `row`, which throws ConversionError for a row it cannot read (the line is counted in bad and
// passed over). The progress ticks now and then; WholeRow and NoteEnd mark a file cut short.
template <typename Row>
void ReadXPlaneRows(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick,
                    Row row) {
    std::string_view line;
    std::vector<std::string_view> f;
    bool closed = false;
    while (lines.Next(line)) {
        if (tick && lines.LineNumber() % kTickLines == 0) tick();
        SplitFields(line, f);
        if (f.empty()) continue;
        if (f[0] == "99" && f.size() == 1) {
            closed = true;
            break;
        }
        if (!WholeRow(lines, out)) break;
        try {
            row(line, f);
        } catch (const ConversionError& e) {
            bad.Add(lines.LineNumber(), e.what());
        }
    }
    NoteEnd(lines, closed, out);
}

}  // namespace volmira::volnav
