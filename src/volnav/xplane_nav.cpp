#include "volnav/xplane_nav.h"

#include <cmath>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

namespace {

// Every row: code, latitude, longitude, elevation, frequency, range, a value of the row's kind
// (variation, course, bias), identifier; then the rest depends on the code and the version.
enum : size_t { kLat = 1, kLon = 2, kFreq = 4, kValue = 6, kIdent = 7, kAfterIdent = 8 };

}  // namespace

int ReadXPlaneNav(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick) {
    int version = ReadXPlaneHeader(lines, "nav.dat");
    if (version != 810 && (version < 1100 || version > 1200))
        UnsupportedVersion("nav.dat", version, "810 and 1100 to 1200");
    // From 1100 on, the terminal area (or ENRT) and the ICAO region follow the identifier.
    const bool withRegion = version >= 1100;
    std::string_view line;
    std::vector<std::string_view> f;
    RecordGuard guard("navaids");
    bool closed = false;
    while (lines.Next(line)) {
        if (tick && lines.LineNumber() % kTickLines == 0) tick();
        SplitFields(line, f);
        if (f.empty()) continue;
        if (f[0] == "99") {
            closed = true;
            break;
        }
        if (!WholeRow(lines, out)) break;
        try {
            int code = Integer(f[0]);
            switch (code) {
                case 2:
                case 3:
                case 12:
                case 13: {
                    size_t nameAt = kAfterIdent + (withRegion ? 2 : 0);
                    if (f.size() < nameAt) throw ConversionError("navaid row too short");
                    SourceStation s;
                    s.type = code == 2   ? StationType::Ndb
                             : code == 3 ? StationType::Vor
                                         : StationType::Dme;
                    s.position = {Decimal(f[kLat]), Decimal(f[kLon])};
                    s.frequency = WholeNumber(f[kFreq]);
                    s.ident = std::string(f[kIdent]);
                    s.name = ToAnsi(RestFrom(line, f, nameAt));
                    if (code == 3) s.declination = Declination(f[kValue], out.skipped);
                    if (withRegion) s.region = RegionCodeOf(f[kAfterIdent + 1]);
                    if (!(std::fabs(s.position.lat) <= 90 && std::fabs(s.position.lon) <= 180))
                        throw ConversionError("position out of range");
                    guard.Add(line);
                    out.stations.push_back(std::move(s));
                    break;
                }
                case 4:
                case 5: {
                    // 810: ident, airport, runway, name; 1100: ident, airport, region, runway,
                    // name.
                    size_t runwayAt = kAfterIdent + (withRegion ? 2 : 1);
                    if (f.size() <= runwayAt) throw ConversionError("localiser row too short");
                    SourceLocaliser l;
                    l.airport = std::string(f[kAfterIdent]);
                    l.runway = std::string(f[runwayAt]);
                    l.frequency = WholeNumber(f[kFreq]);
                    // From 1150 on the value also carries the magnetic course in its thousands;
                    // the true course is the remainder after whole turns.
                    l.courseTrue = std::fmod(Decimal(f[kValue]), 360.0);
                    if (l.courseTrue < 0) l.courseTrue += 360.0;
                    l.withGlideSlope = code == 4;
                    guard.Add(line);
                    out.localisers.push_back(std::move(l));
                    break;
                }
                case 6:
                    out.skipped.Add("glide slopes");
                    break;
                case 7:
                case 8:
                case 9:
                    out.skipped.Add("marker beacons");
                    break;
                default:
                    out.skipped.Add("other landing aids");
                    break;
            }
        } catch (const ConversionError& e) {
            bad.Add(lines.LineNumber(), e.what());
        }
    }
    NoteEnd(lines, closed, out);
    return version;
}

}  // namespace volmira::volnav
