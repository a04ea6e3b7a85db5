/*
 * Shows the route of the modified plan, five waypoints a page, and lets the pilot edit it through
 * the scratchpad. Left keys add, delete or move waypoints; right keys set speed and altitude
 * constraints. An identifier found more than once in the database opens the selection page, whose
 * line select key places the chosen entry at the position remembered in the page state. A
 * successful edit lights the EXEC lamp and rebuilds the setup page, which also empties the
 * scratchpad.
 */
#include "cdu/wpt_pages.h"

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "flightplan/database_entries.h"
#include "flightplan/route.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {

namespace {

bool PlanMode(const CduContext& cdu) {
    return cdu.nd.mode == kNdPln;
}

void ChangedRoute(CduContext& cdu) {
    ExecLampOn(cdu);
    BuildWaypointSetupPage(cdu, 0);
}

// A speed of the page: "." and digits for a Mach number, else knots 0 to 990.
bool SpeedPart(const std::string& s, double& speed) {
    // ".78" is read as "0.78". A lone "." is too short for this branch and then fails as a number
    // of knots.
    if (Length(s) >= 2 && s[0] == '.' && IsDigits(s.substr(1))) {
        speed = ToDecimal("0" + s);
        return true;
    }
    int32_t knots = 0;
    if (!DigitsValue(s, knots) || knots > 990) return false;
    speed = knots;
    return true;
}

// Feet 0 to 99900, or "FL" and three digits at least the transition altitude.
bool AltitudePart(const std::string& s, int transitionAltitude, double& altitude) {
    int32_t v = 0;
    // "FL180" means 18000 feet. With a transition altitude of 14000, "FL100" is rejected, because
    // 10000 lies below it.
    if (Length(s) == 5 && Left(s, 2) == "FL" && DigitsValue(Right(s, 3), v)) {
        if (v * 100 < transitionAltitude) return false;
        altitude = v * 100;
        return true;
    }
    if (!DigitsValue(s, v) || v > 99900) return false;
    altitude = v;
    return true;
}

// A speed, "/altitude" or "speed/altitude" for waypoint pos; false to reject.
bool ConstraintEntry(clsWaypoint& p, int pos, const std::string& s, int transitionAltitude) {
    const int length = Length(s);
    const size_t slash = s.find('/');
    // The position of the slash counted from 1, or length + 1 without one. For "250/FL180" it is
    // 4, which leaves 9 - 4 = 5 characters for the altitude.
    const int i = slash == std::string::npos ? length + 1 : static_cast<int>(slash) + 1;
    double speed = 0, altitude = 0;
    // A speed alone must have 2 or 3 characters, such as "90", "250" or ".78"; a single digit is
    // rejected.
    if (i == length + 1 && (length == 2 || length == 3)) {
        if (!SpeedPart(s, speed)) return false;
        p.wptSpeed[pos] = speed;
        return true;
    }
    if (slash == 0 && length < 7) {
        if (!AltitudePart(s.substr(1), transitionAltitude, altitude)) return false;
        p.wptAltitude[pos] = altitude;
        return true;
    }
    if ((i == 3 || i == 4) && length - i <= 5) {
        // Both parts are read before either is stored, so a bad altitude does not leave a new
        // speed behind.
        if (!SpeedPart(Left(s, i - 1), speed) ||
            !AltitudePart(s.substr(i), transitionAltitude, altitude))
            return false;
        p.wptSpeed[pos] = speed;
        p.wptAltitude[pos] = altitude;
        return true;
    }
    return false;
}

// "VOR" and a frequency ddd.dd, or "NDB" and three digits; only for a plan from GPS1.1.
bool NavaidEntry(clsWaypoint& p, int pos, const std::string& s) {
    // Mid counts from 1 and s[6] from 0: in "VOR110.30" the digits 110 start at 4, the point is
    // the seventh character and 30 starts at 8.
    if (Length(s) == 9 && Left(s, 3) == "VOR" && IsDigits(Mid(s, 4, 3)) && s[6] == '.' &&
        IsDigits(Mid(s, 8, 2))) {
        p.wptKind[pos] = "VOR";
        p.wptFreq[pos] = Mid(s, 4, 6);
        return true;
    }
    if (Length(s) == 6 && Left(s, 3) == "NDB" && IsDigits(Mid(s, 4, 3))) {
        p.wptKind[pos] = "NDB";
        // Filled with blanks to 6 characters, the length of a VOR frequency such as 110.30.
        p.wptFreq[pos] = Mid(s, 4, 3) + Spaces(3);
        return true;
    }
    return false;
}

void DeleteKey(CduContext& cdu, int pos) {
    CduPageState& s = cdu.page;
    clsWaypoint& p = cdu.modified;
    if (pos < p.wptCount) {
        // The segment has to be read before the waypoint is deleted, when another may take its
        // position. Once no SID or STA legs remain, the procedure's name goes as well.
        if (p.wptSegment[pos] == "SID") --s.legCounts.sidLegs;
        if (p.wptSegment[pos] == "STA") --s.legCounts.starLegs;
        if (s.legCounts.sidLegs == 0) p.sidName.clear();
        if (s.legCounts.starLegs == 0) p.starName.clear();
        DeleteWaypoint(p, pos, cdu.aircraft, &s.pageIndex);
        LimitLegPages(cdu.modified, cdu.page);
        ExecLampOn(cdu);
    }
    // On the empty line after the last waypoint nothing is deleted, and this redraw just clears
    // DELETE from the scratchpad.
    BuildWaypointSetupPage(cdu, 0);
}

void LeftKey(CduContext& cdu, int k) {
    CduPageState& s = cdu.page;
    clsWaypoint& p = cdu.modified;
    const int count = p.wptCount;
    const int pos = kWaypointsPerPage * (s.listAPage - 1) + k;
    // pos == count is allowed, as it is the line after the last waypoint, where a new one is
    // appended. On page 2 the second key gives 5 * 1 + 1 = 6, the seventh waypoint.
    if (pos > count) return RejectEntry(cdu);
    const std::string entry = TrimRight(cdu.screen.scratchpad);
    if (entry == "DELETE") return DeleteKey(cdu, pos);
    if (entry == "MOVE-UP" || entry == "MOVE-DOWN") {
        const bool up = entry == "MOVE-UP";
        // The first waypoint cannot move up, and the empty line after the last has nothing to move
        // down. The page is redrawn in either case, but the lamp lights only after a move.
        if (up ? pos != 0 : pos < count) {
            if (up)
                MoveWaypointUp(p, pos, cdu.aircraft);
            else
                MoveWaypointDown(p, pos, cdu.aircraft);
            LimitLegPages(cdu.modified, cdu.page);
            ExecLampOn(cdu);
        }
        BuildWaypointSetupPage(cdu, 0);
        return;
    }
    if (Length(entry) > 5 || entry.empty()) return RejectEntry(cdu);
    // Shown before the database is opened and searched, so the pilot sees it during the wait.
    ShowStandby(cdu);
    const NavDatabase db(cdu.DataDir());
    switch (FindWaypoint(db, entry, pos, p, cdu.aircraft, s.selection)) {
        case WaypointLookup::NotFound:
            cdu.screen.scratchpad.clear();
            ShowMessage(cdu, "NOT IN DATA BASE");
            break;
        case WaypointLookup::Added:
            ChangedRoute(cdu);
            break;
        case WaypointLookup::Several:
            // The choice is made on another page, so the place for the waypoint has to be
            // remembered until then.
            s.insertPosition = pos;
            s.listBPage = s.selection.page;
            s.listBPageCount = s.selection.pageCount;
            BuildWaypointSelectionPage(cdu);
            break;
    }
}

void RightKey(CduContext& cdu, int k) {
    CduPageState& s = cdu.page;
    clsWaypoint& p = cdu.modified;
    const int pos = kWaypointsPerPage * (s.listAPage - 1) + k;
    // Stricter than the left keys: a constraint needs an existing waypoint, so the empty line
    // after the last is rejected.
    if (pos >= p.wptCount) return RejectEntry(cdu);
    const std::string entry = TrimRight(cdu.screen.scratchpad);
    if (entry == "CLEAR") {
        // -1 means no constraint; ConstraintText shows dashes for it.
        p.wptSpeed[pos] = -1;
        p.wptAltitude[pos] = -1;
        return ChangedRoute(cdu);
    }
    // An entry that is not a navaid falls through and is tried as a constraint.
    if (s.planFromGps11 && NavaidEntry(p, pos, entry)) return ChangedRoute(cdu);
    if (!ConstraintEntry(p, pos, cdu.screen.scratchpad, s.transitionAltitude))
        return RejectEntry(cdu);
    ChangedRoute(cdu);
}

}  // namespace

std::string LegLabel(const clsWaypoint& p, int i) {
    // The course is cut, not rounded: 89.9 shows as 089.
    return " " + Format("%03d", Truncate(NormaliseAngle(p.legMagCourse[i]))) + "^ " +
           PadLeft(Format("%4.1f", p.legDistance[i]), 6) + "NM";
}

// Speed and slash take 4 characters and the altitude 5, the 9 that BuildWaypointSetupPage
// reserves. With a transition altitude of 14000, speed 0.78 and 18000 feet give ".78/FL180"; 250
// knots and 9000 feet give "250/ 9000".
std::string ConstraintText(const clsWaypoint& p, int i, int transitionAltitude) {
    const double speed = p.wptSpeed[i];
    std::string text;
    if (speed < 0)
        text = "---/";
    else if (speed > 0 && speed < 1)
        text = Right(Format("%1.2f", speed), 3) + "/";
    else
        text = Format("%3.0f", speed) + "/";
    const double altitude = p.wptAltitude[i];
    const int64_t feet = Truncate(altitude);
    if (altitude < 0)
        text += "-----";
    else if (altitude >= transitionAltitude && altitude >= 10000)
        text += "FL" + Format("%03d", feet / 100);
    else
        text += PadLeft(Format("%5d", feet), 5);
    return text;
}

// With follow 0, PLAN mode turns to the page of the centred waypoint; another value keeps the
// current page, as paging needs.
void BuildWaypointSetupPage(CduContext& cdu, int follow) {
    CduPageState& s = cdu.page;
    const clsWaypoint& p = cdu.modified;
    s.wptSubPage = kWptSetup;
    BeginPage(cdu);
    const int n = p.wptCount / kWaypointsPerPage + 1;
    s.listAPageCount = n;
    if (s.listAPage > n) s.listAPage = n;
    // pageIndex counts from 0: waypoint 7 is on page 7 / 5 + 1 = 2.
    if (PlanMode(cdu) && follow == 0) s.listAPage = s.pageIndex / kWaypointsPerPage + 1;
    const int page = s.listAPage;
    auto& r = cdu.screen.rows;
    r[kTitleRow] = Spread("WAYPOINT SETUP", ListPosition(page, n));
    if (p.wptCount == 0) r[DataRow(1)] = "-----";
    int k = 1;
    // Page 2 runs over waypoints 5 to 9 while k counts the screen lines from 1. After the loop k
    // is the first free line.
    for (int i = kWaypointsPerPage * (page - 1);
         i <= kWaypointsPerPage * page - 1 && i < p.wptCount; ++i, ++k) {
        r[LabelRow(k)] = LegLabel(p, i);
        std::string data = FitToWidth(p.wptIdent[i], 6) +
                           (PlanMode(cdu) && i == s.pageIndex ? "   <CTR>" : Spaces(8)) +
                           Spaces(2) + FitToWidth(p.wptFreq[i], 6);
        // The fields so far take 6 + 8 + 2 + 6 = 22 characters, so 33 - 22 - 9 = 2 blanks bring
        // the constraint to the right edge.
        data += Spaces(kCduWidth - Length(data) - 9) + ConstraintText(p, i, s.transitionAltitude);
        r[DataRow(k)] = data;
    }
    if (page == n && p.wptCount > 0 && k <= 5) r[DataRow(k)] = "-----";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = PlanMode(cdu) ? Spaces(28) + "STEP>" : "";
    EndPage(cdu);
}

void BuildWaypointSelectionPage(CduContext& cdu) {
    CduPageState& s = cdu.page;
    s.wptSubPage = kWptSelection;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = Spread("SELECT DESIRED WPT", ListPosition(s.listBPage, s.listBPageCount));
    const auto& entries = s.selection.items;
    for (int k = 1; k <= kSelectionPerPage; ++k) {
        const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + k - 1);
        // The test for a page below 1 comes before the index is used, since the cast would have
        // turned a negative number into a huge one.
        if (s.listBPage < 1 || i >= entries.size()) break;
        const std::string& e = entries[i];
        // A fix has no frequency, so blanks take that place and the coordinates stay in line with
        // those of the navaids.
        const bool fix = Left(e, kEntryPrefixLength) == "FIX";
        r[LabelRow(k)] =
            EntryField(e, nav::kIdent) + (fix ? " FIX" : " " + EntryField(e, nav::kKind));
        r[DataRow(k)] = (fix ? Spaces(8) : EntryField(e, nav::kFreq) + Spaces(2)) +
                        FormatLatitude(ToDecimal(TrimLeft(EntryField(e, nav::kLat)))) + " " +
                        FormatLongitude(ToDecimal(TrimLeft(EntryField(e, nav::kLon))));
    }
    EndPage(cdu);
}

void WaypointSetupLineSelect(CduContext& cdu, int key) {
    // In PLAN mode R6 is STEP>, handled before the other keys. In other modes R6 does nothing
    // here, and neither does L6.
    if (PlanMode(cdu) && key == kR6) {
        cdu.host.StepForward();
        return;
    }
    if (key >= kL1 && key <= kL5) return LeftKey(cdu, key);
    if (key >= kR1 && key <= kR5) return RightKey(cdu, key - kR1);
}

void WaypointSelectionLineSelect(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    // A line without text has no entry behind it. L6 is valid here too, unlike on the setup page.
    if (key < kL1 || key > kL6 || TrimRight(cdu.screen.rows[DataRow(key + 1)]).empty()) return;
    const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + key);
    if (i >= s.selection.items.size()) return;
    const WaypointArgs w = WaypointFromEntry(s.selection.items[i]);
    clsWaypoint& p = cdu.modified;
    // A remembered position equal to the count is the line after the last waypoint, so the entry
    // is appended, as it is to an empty plan. Other positions insert within the route.
    if (p.wptCount > 0 && s.insertPosition != p.wptCount)
        InsertWaypoint(p, w, s.insertPosition, cdu.aircraft);
    else
        AppendWaypoint(p, w, cdu.aircraft);
    s.wptSubPage = kWptSetup;
    ChangedRoute(cdu);
}

}  // namespace volmira
