/*
 * Moves navigation database entries into a flight plan. FindWaypoint looks an identifier up and
 * changes the plan only when there is exactly one match; otherwise the caller works from the
 * returned result and the selection list. The departure and arrival setters share one
 * field-by-field copy through a bundle of references. Station declinations are looked up for the
 * whole route in one call and then spread back over the waypoints.
 */
#include "flightplan/database_entries.h"

#include "flightplan/route.h"
#include "navdata/columns.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// The apt.txt fields into the members of one end of the flight.
struct AirportEnd {
    // References, so each assignment goes straight into the plan. The callers fill them by
    // position: ident and name exchanged there would still compile.
    std::string& ident;
    std::string& name;
    std::string& runway;
    double& lat;
    double& lon;
    int32_t& runwayHeading;
    int32_t& runwayLength;
    std::string& ilsFreq;
};

// Course is deduced from the plan's own member, and the converted value is cast to that type.
template <typename Course>
void SetAirportEnd(const AirportEnd& end, Course& ilsCourse, const std::string& entry) {
    end.ident = Field(entry, apt::kIdent);
    end.name = Field(entry, apt::kName);
    end.runway = Field(entry, apt::kRunway);
    end.lat = ToDecimal(TrimLeft(Field(entry, apt::kLat)));
    end.lon = ToDecimal(TrimLeft(Field(entry, apt::kLon)));
    end.runwayHeading = Keep16(ToInteger(Trim(Field(entry, apt::kHeading))));
    end.runwayLength = ToInteger(Trim(Field(entry, apt::kLength)));
    end.ilsFreq = Trim(Field(entry, apt::kIlsFreq));
    std::string course = Trim(Field(entry, apt::kIlsCourse));
    if (!course.empty()) ilsCourse = static_cast<Course>(Keep16(ToInteger(course)));
}

}  // namespace

WaypointLookup FindWaypoint(const NavDatabase& db, const std::string& ident, int32_t position,
                            clsWaypoint& plan, const AircraftState& aircraft,
                            PagedList& selection) {
    switch (db.FindWaypointEntries(ident, selection)) {
        case WaypointMatches::None:
            return WaypointLookup::NotFound;
        case WaypointMatches::Several:
            return WaypointLookup::Several;
        case WaypointMatches::One:
            break;
    }
    // Converted before either call below touches the plan, so an entry that throws leaves the
    // route as it was.
    WaypointArgs w = WaypointFromEntry(selection.items[0]);
    // A full plan refuses it; the lookup has still found it.
    if (position < plan.wptCount)
        InsertWaypoint(plan, w, position, aircraft);
    else
        AppendWaypoint(plan, w, aircraft);
    return WaypointLookup::Added;
}

void SetDepartureFromEntry(clsWaypoint& p, const std::string& entry) {
    SetAirportEnd({p.depIdent, p.depName, p.depRunway, p.depLat, p.depLon, p.depRunwayHeading,
                   p.depRunwayLength, p.depIlsFreq},
                  p.depIlsCourse, entry);
}

void SetStationDeclinations(clsWaypoint& plan, const std::string& dataDir) {
    std::vector<StationKey> stations;
    // The plan index of each station. With VORs at waypoints 1 and 4, at is {1, 4}, and the second
    // result belongs to waypoint 4.
    std::vector<int> at;
    for (int i = 0; i < plan.wptCount && i < kMaxWaypoints; ++i) {
        // Reset before the kind is tested, so that a replaced waypoint or a station not found
        // keeps no old value. The known flag tells a declination of 0 from none.
        plan.wptStationDeclination[i] = 0;
        plan.wptStationDeclinationKnown[i] = 0;
        const std::string& kind = plan.wptSourceKind[i];
        if (kind != "VOR" && kind != "DMV") continue;
        stations.push_back({plan.wptIdent[i], plan.wptFreq[i], plan.wptLat[i], plan.wptLon[i]});
        at.push_back(i);
    }
    const std::vector<std::optional<double>> found = FindStationDeclinations(dataDir, stations);
    for (size_t k = 0; k < found.size(); ++k)
        if (found[k]) {
            plan.wptStationDeclination[at[k]] = *found[k];
            plan.wptStationDeclinationKnown[at[k]] = 1;
        }
}

void SetArrivalFromEntry(clsWaypoint& p, const std::string& entry) {
    SetAirportEnd({p.arrIdent, p.arrName, p.arrRunway, p.arrLat, p.arrLon, p.arrRunwayHeading,
                   p.arrRunwayLength, p.arrIlsFreq},
                  p.arrIlsCourse, entry);
}

}  // namespace volmira
