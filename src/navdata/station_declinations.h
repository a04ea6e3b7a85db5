// The declinations of VOR stations, from DATA/navdecl.txt beside the navigation database: a VOR
// measures its radials from its own declination, which can lie several degrees from the
// variation where the aircraft is. The file is read afresh for every search.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace volmira {

// A VOR as a plan knows it: identifier, frequency text and position.
struct StationKey {
    std::string ident;
    std::string freq;  // "113.90"; compared without the blanks around it
    double lat = 0, lon = 0;
};

// A line of the file is the station's when its identifier and frequency are the station's and
// it stands within this distance of the station's position.
inline constexpr double kStationMatchNm = 10.0;

// The file's name in the data directory, and its path.
inline constexpr const char* kStationDeclinationFileName = "navdecl.txt";
std::string StationDeclinationFile(const std::string& dataDir);

// The declination [degrees east of true north] of each station, in the order given: that of
// the nearest matching line. None for a station that no line matches, and for all of them when
// the file is missing; a line whose position or declination is not a number is passed over.
std::vector<std::optional<double>> FindStationDeclinations(const std::string& dataDir,
                                                           const std::vector<StationKey>& stations);

}  // namespace volmira
