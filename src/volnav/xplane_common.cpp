/*
 * Checks the two lines that open an X-Plane data file and records in out.cutShort where a file
 * stops early. A reader calls ReadXPlaneHeader first, WholeRow before it uses a row, and NoteEnd
 * once after its loop.
 */
#include "volnav/xplane_common.h"

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"

namespace volmira::volnav {

int ReadXPlaneHeader(LineReader& lines, const std::string& fileKind) {
    std::string_view first, second;
    if (!lines.Next(first)) throw InputError("the file is empty");
    std::string mark = Trim(std::string(first));
    if (!mark.empty() && mark != "I" && mark != "A")
        throw InputError("not an X-Plane " + fileKind + " file (line 1 is not \"I\")");
    if (!lines.Next(second)) throw InputError("no version line");
    size_t digits = 0;
    // At most six digits are taken, so the number fits an int: "1100 Version" gives 1100, while a
    // blank before the digits leaves none and is refused.
    while (digits < second.size() && digits < 6 && second[digits] >= '0' && second[digits] <= '9')
        ++digits;
    if (digits == 0)
        throw InputError("not an X-Plane " + fileKind + " file (no version on line 2)");
    return Integer(second.substr(0, digits));
}

bool WholeRow(const LineReader& lines, SourceData& out) {
    if (lines.LineEnded()) return true;
    out.cutShort = CutShort{lines.LineNumber(), true};
    return false;
}

void NoteEnd(const LineReader& lines, bool closed, SourceData& out) {
    // A mark set by WholeRow is kept, as its true flag tells of an unfinished row.
    if (!closed && !out.cutShort) out.cutShort = CutShort{lines.LineNumber(), false};
}

void UnsupportedVersion(const std::string& fileKind, int version, const std::string& supported) {
    throw InputError(Format("%s version %d is not supported (", fileKind, version) + supported +
                     ")");
}

}  // namespace volmira::volnav
