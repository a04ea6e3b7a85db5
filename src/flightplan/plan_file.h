// Flight plan files: FLPN/<name>.VRT, fixed-column text with CR LF line ends (LF alone is read
// too): one AIR line (the aircraft profile), one DEP and one ARR line, then one WPT, SID or STA
// line per waypoint. The same files are listed for the LOAD page, as are the GPS1.1 files.
#pragma once

#include <string>
#include <vector>

#include "flightplan/procedure_legs.h"
#include "flightplan/waypoint.h"
#include "navdata/aircraft_profile.h"
#include "navdata/aircraft_state.h"
#include "navdata/lists.h"

namespace volmira {

// Results of LoadPlan and ImportGps11Plan; 1000 + n names the bad line n.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadNotFound = 1;  // no name, not a plain name, or no such file
inline constexpr int kLoadCannotOpen = 2;
inline constexpr int kLoadBadLine = 1000;
// The file was found and opened, so that the plan was emptied before it was read: loaded, or
// read up to a bad line.
inline bool LoadReplacedPlan(int result) {
    return result == kLoadOk || result >= kLoadBadLine;
}

// The lines of the plan's file, without their line ends: AIR, DEP, ARR, then the waypoints.
std::vector<std::string> PlanFileLines(const clsWaypoint& plan);

// The first value of the plan that the file cannot hold so that it reads back (a number wider
// than its columns, a speed of 1000 or below 0, a position that is not a number), named with
// its line and field: "AIR cruise altitude 1000000 does not fit its 5 columns (62 to 66)";
// empty when every value fits.
std::string PlanFileMisfit(const clsWaypoint& plan);

// Writes the plan file to path (any path: the caller chooses it). The new file is written beside
// the old one and replaces it only when complete, so a failed write keeps the old file. A plan
// with a value that does not fit its field (PlanFileMisfit) is refused: false, nothing written.
bool WritePlanFile(const clsWaypoint& plan, const std::string& path);

// Reads the plan file at path into the plan: 0, 2 (cannot be opened, plan unchanged) or
// 1000 + n (line n has a number that cannot be converted; what was read before it stays). A
// file without an AIR line (an empty one too) is no plan: 1001, the plan reset and empty.
// The plan is reset first (with the profile), the leg counts become the numbers of SID
// and STA lines read. Throws ConversionError only from the reset (a speed of the profile).
int ReadPlanFile(const std::string& path, clsWaypoint& plan, const AircraftProfile& profile,
                 ProcedureLegCounts& counts, const AircraftState& aircraft);

// A name that a plan may be saved under: a plain file name (IsPlainFileName) whose part before
// its extension is not empty or only dots (".VRT", "..VRT").
bool IsPlanFileName(const std::string& fileName);

// Writes the plan to FLPN/fileName. False, without touching any file, when CheckPlan finds the
// plan incomplete or fileName is no plan file name; false also when the file cannot be written.
bool SavePlan(const std::string& flpnDir, const std::string& fileName, const clsWaypoint& plan);

// Reads FLPN/fileName into the modified plan: 0 loaded, 1 no name, not a plain name or no such
// file, 2 cannot be opened, 1000 + n a bad line n. 1 and 2 leave the plan unchanged. On 0 the
// waypoint page shows page 1 of wptCount div 5 + 1.
int LoadPlan(const std::string& flpnDir, const std::string& fileName, clsWaypoint& plan,
             const AircraftProfile& profile, ProcedureLegCounts& counts,
             const AircraftState& aircraft, PagedList& waypointPages);

// Clears the file list and lists the names FLPN/*.<extension> ("VRT", or "TXT" for GPS1.1) of
// regular files (no directory or FIFO), sorted without regard to case, on page 1 of (n - 1) div 5
// + 1. False when there is none (the page and page count are then left as they were).
bool ListPlanFiles(const std::string& flpnDir, const std::string& extension, PagedList& files);

}  // namespace volmira
