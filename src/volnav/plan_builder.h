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
// A waypoint of the database this close to the plan's position is taken for the plan's one;
// for a point the planner placed himself (a user point) it must be this close.
inline constexpr double kSameWaypointNm = 10.0;
inline constexpr double kSameUserPointNm = 1.0;
// A runway the database numbers otherwise (11 where it has 10) is taken when the headings of
// the two designators are this close.
inline constexpr int kRenumberedRunwayDegrees = 20;
// The highest cruise altitude the CDU's AIRCRAFT page takes, and the highest altitude
// constraint its WPT page takes.
inline constexpr int kHighestCruiseFt = 99900;
inline constexpr int kHighestConstraintFt = 99900;
// A plan's point that the database has elsewhere by more than this is named in the summary with
// the distance (a planner's rounding stays below it).
inline constexpr double kMovedNm = 0.1;
// Lists in the summary name this many and count the rest, so that a plan of 100,000 points
// gives a summary that can be read.
inline constexpr size_t kListedAtMost = 20;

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

// "1 waypoint", "2 waypoints".
std::string Count(int64_t n, const std::string& thing);

// "A, B, C": the items joined, at most kListedAtMost of them, then "and 99980 more".
std::string Listed(const std::vector<std::string>& items);

// Of the airport's apt.txt runway lines, the designator of the one that the database numbers
// otherwise than the plan: the same side, its number's heading within
// kRenumberedRunwayDegrees of the named one's and nearer than any other ("10R" for "11R" where
// there are 10R and 28L). Empty when the named runway is there, or when none or two are as near.
std::string RenumberedRunway(const std::vector<std::string>& runways, const std::string& named);

// Identifiers for the CDU's five characters, apart from each other: a longer one loses its
// blanks first, then keeps its first five characters when no other shares them, else its last
// five ("L1 POI1", "L1 POI2" become 1POI1, 1POI2), else a mix of both, else a number. The same
// identifier twice gets the same; identifiers of five characters or fewer stay as they are.
std::vector<std::string> ShortIdents(const std::vector<std::string>& idents);

// Fills the plan (already reset, with the profile of the settings): the name, the cruise
// altitude when the file gives one the CDU takes, departure, arrival and the route with the
// altitude constraints the file states. `db` may be null. A SID or STAR that the plan names and
// the procedure files of `procedureDataDir` (the program folder's DATA; empty: none) hold puts
// its legs and its name into the plan as the DEP/ARR page would, in place of the plan's own
// points of it; otherwise the plan's points stay (as SID and STA legs with the name where the
// file marks them). What could not be taken over as the file has it, and the points that the
// database has elsewhere, are said in `notes`; `warnings` says what the user must look at (a
// plan of its airports alone gets the arrival as its one waypoint; a plan of more than 512
// points keeps the first 512). Points whose position neither the file nor the database gives
// throw PlanFormatError with the line of the first and every one of them named.
void BuildPlan(const ImportedPlan& imported, const PlanDatabase* db, const std::string& name,
               clsWaypoint& plan, std::vector<std::string>& notes,
               std::vector<std::string>& warnings, const std::string& procedureDataDir = {});

}  // namespace volmira::volnav
