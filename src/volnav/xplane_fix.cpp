/*
 * Turns the rows of a fix file into out.fixes until a lone "99". The version from the header sets
 * how many fields a row needs and whether a name is read. A row that fails conversion goes to bad
 * and reading goes on, but a row without a line end stops the loop.
 */
#include "volnav/xplane_fix.h"

#include <cmath>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

int ReadXPlaneFix(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick) {
    int version = ReadXPlaneHeader(lines, "fix.dat");
    if (version != 600 && (version < 1101 || version > 1200))
        UnsupportedVersion("fix.dat", version, "600 and 1101 to 1200");
    // 600: latitude, longitude, identifier. 1101: then terminal area, region and type code.
    // 1200: then the name.
    const size_t minFields = version >= 1101 ? 6 : 3;
    std::string_view line;
    std::vector<std::string_view> f;
    RecordGuard guard("fixes");
    bool closed = false;
    while (lines.Next(line)) {
        if (tick && lines.LineNumber() % kTickLines == 0) tick();
        SplitFields(line, f);
        if (f.empty()) continue;
        // Tested before WholeRow, so a closing "99" needs no line end. A longer row starting with
        // 99 is read as a fix and fails the latitude check.
        if (f[0] == "99" && f.size() == 1) {
            closed = true;
            break;
        }
        if (!WholeRow(lines, out)) break;
        try {
            if (f.size() < minFields) throw ConversionError("fix row too short");
            SourceFix x;
            x.position = {Decimal(f[0]), Decimal(f[1])};
            // Negated so that NaN, which fails every comparison, is refused too.
            if (!(std::fabs(x.position.lat) <= 90 && std::fabs(x.position.lon) <= 180))
                throw ConversionError("position out of range");
            x.ident = std::string(f[2]);
            if (version >= 1200) x.name = ToAnsi(RestFrom(line, f, 6));
            guard.Add(line);
            out.fixes.push_back(std::move(x));
        } catch (const ConversionError& e) {
            bad.Add(lines.LineNumber(), e.what());
        }
    }
    NoteEnd(lines, closed, out);
    return version;
}

}  // namespace volmira::volnav
