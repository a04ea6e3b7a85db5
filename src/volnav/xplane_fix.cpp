/*
 * Reads fixes into out.fixes, one a row; a row with too few fields or a position out of range is
 * counted in `bad` and passed over.
 */
#include "volnav/xplane_fix.h"

#include <cmath>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

int ReadXPlaneFix(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick) {
    int version = ReadXPlaneHeader(lines, "fix.dat");
    // The versions between 1101 and 1200 are accepted as well: 1150, say, is read with a region
    // but without a name.
    if (version != 600 && (version < 1101 || version > 1200))
        UnsupportedVersion("fix.dat", version, "600 and 1101 to 1200");
    // 600: latitude, longitude, identifier. 1101: then terminal area, region and type code.
    // 1200: then the name.
    const size_t minFields = version >= 1101 ? 6 : 3;
    RecordGuard guard("fixes");
    ReadXPlaneRows(lines, out, bad, tick,
                   [&](std::string_view line, const std::vector<std::string_view>& f) {
                       if (f.size() < minFields) throw ConversionError("fix row too short");
                       SourceFix x;
                       x.position = {Decimal(f[0]), Decimal(f[1])};
                       // The negated form rejects a NaN too.
                       if (!(std::fabs(x.position.lat) <= 90 && std::fabs(x.position.lon) <= 180))
                           throw ConversionError("position out of range");
                       x.ident = std::string(f[2]);
                       // Column 4 follows latitude, longitude, identifier and terminal area. In a
                       // 600 file the region stays 0.
                       if (version >= 1101) x.region = RegionCodeOf(f[4]);
                       if (version >= 1200) x.name = ToAnsi(RestFrom(line, f, 6));
                       // The fix is counted by the guard only once the whole row has been read,
                       // and stored after that.
                       guard.Add(line);
                       out.fixes.push_back(std::move(x));
                   });
    return version;
}

}  // namespace volmira::volnav
