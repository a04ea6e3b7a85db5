/*
 * Makes one pass over the declination file and tests every line of full length against every
 * station asked for, so a single reading serves the whole list. Two arrays parallel to the
 * stations carry the state: the smallest distance accepted so far and the declination that came
 * with it.
 */
#include "navdata/station_declinations.h"

#include <cmath>

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/geo.h"
#include "navdata/navdb.h"
#include "navdata/text.h"

namespace volmira {

std::string StationDeclinationFile(const std::string& dataDir) {
    return JoinPath(dataDir, kStationDeclinationFileName);
}

std::vector<std::optional<double>> FindStationDeclinations(
    const std::string& dataDir, const std::vector<StationKey>& stations) {
    std::vector<std::optional<double>> found(stations.size());
    // Starting at the match limit lets one comparison do both the range check and the search for
    // the nearest: after a hit at 4 NM, a line at 6 NM no longer passes.
    std::vector<double> nearestNm(stations.size(), kStationMatchNm);
    const std::string path = StationDeclinationFile(dataDir);
    if (stations.empty() || !FileExists(path)) return found;
    TextLineReader reader;
    if (!reader.Open(path)) return found;
    std::string line;
    while (reader.ReadLine(line)) {
        if (Length(line) < navdecl::kLineLength) continue;
        for (size_t k = 0; k < stations.size(); ++k) {
            const StationKey& s = stations[k];
            if (!MatchesIdent(line, s.ident, nav::kIdent.width) ||
                Trim(Field(line, nav::kFreq)) != Trim(s.freq))
                continue;
            try {
                const double lat = ToDecimal(Field(line, nav::kLat));
                const double lon = ToDecimal(Field(line, nav::kLon));
                const double declination = ToDecimal(Field(line, navdecl::kDeclination));
                const double nm = GreatCircleDistance(s.lat, s.lon, lat, lon);
                // The negated comparisons also reject a NaN distance or declination. At equal
                // distances the later line wins.
                if (!(nm <= nearestNm[k]) || !(std::fabs(declination) <= 180.0)) continue;
                nearestNm[k] = nm;
                found[k] = declination;
            } catch (const ConversionError&) {
                // Not a line of the file's form: the station may still be on another one.
            }
        }
    }
    return found;
}

}  // namespace volmira
