// From an imported plan to Volmira's flight plan object: the airports and runways, the waypoints
// with their kinds and frequencies, taken from the database where it knows them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "flightplan/plan_columns.h"
#include "flightplan/waypoint.h"
#include "volnav/imported_plan.h"

namespace volmira::volnav {

inline constexpr int kPlanNameWidth = vrt::air::kNavData.width;
// A waypoint of the database this close to the plan's position is taken for the plan's one.
inline constexpr double kSameWaypointNm = 10.0;

// The records of DATA that a plan names, read once: the runway lines of its two airports and
// the navaid and fix entries ("NAV" or "FIX" followed by the line, as the CDU's selection list
// holds them) of its waypoints' identifiers.
class PlanDatabase {
  public:
    // False with the reason when DATA has no apt.txt (nav.txt and fix.txt may be missing).
    bool Open(const std::string& dataDir, const ImportedPlan& plan, std::string& problem);
    const std::vector<std::string>& Runways(const std::string& airport) const;
    const std::vector<std::string>& Entries(const std::string& ident) const;

  private:
    std::map<std::string, std::vector<std::string>> runways_, entries_;
};

// Fills the plan (already reset, with the profile of the settings): the name, the cruise
// altitude when the file gives one, departure, arrival and the route. `db` may be null. What
// could not be taken over as the file has it is said in `notes`. A point whose position neither
// the file nor the database gives throws PlanFormatError with its line.
void BuildPlan(const ImportedPlan& imported, const PlanDatabase* db, const std::string& name,
               clsWaypoint& plan, std::vector<std::string>& notes);

}  // namespace volmira::volnav
