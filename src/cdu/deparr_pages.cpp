/*
 * Runs the departure and arrival setup of the modified plan as three pages: airports, runways, and
 * SIDs or STARs. An airport or procedure key on the setup page fills a list, records in
 * selectionKind what is being chosen, and opens the matching selection page. The selection
 * handlers read selectionKind to know which end of the plan to change, then reset it and return to
 * the setup page. Changes go to the modified plan only, and each one lights the EXEC lamp.
 */
#include "cdu/deparr_pages.h"

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "flightplan/database_entries.h"
#include "flightplan/procedure_legs.h"
#include "flightplan/route.h"
#include "navdata/columns.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// Exactly 0 counts as not set. The blanks are as wide as a latitude, so the arrival column stays
// in place: 8 + 17 + 8 makes 33 characters, the same as the label row's 3 + 27 + 3.
std::string LatitudeOrBlank(double lat) {
    return lat == 0 ? Spaces(8) : FormatLatitude(lat);
}

std::string LongitudeOrBlank(double lon) {
    return lon == 0 ? Spaces(9) : FormatLongitude(lon);
}

// Resets the state only; the caller still has to build the page.
void BackToAirportSetup(CduPageState& page) {
    page.selectionKind = kSelectNothing;
    page.depArrSubPage = kDepArrAirport;
}

// With an empty scratchpad the key copies the plan's airport into it; otherwise the entry is
// looked up and its runways are offered. The plan itself changes only when a runway is chosen.
void AirportKey(CduContext& cdu, bool departure) {
    CduPageState& s = cdu.page;
    CduScreen& screen = cdu.screen;
    std::string& pad = screen.scratchpad;
    if (pad.empty()) {
        pad = departure ? cdu.modified.depIdent : cdu.modified.arrIdent;
        // The page is not rebuilt on this path, so the scratchpad row is written directly.
        screen.rows[kScratchpadRow] = pad;
        ShowMessage(cdu, "", false);
        return;
    }
    // An entry of up to four blanks is refused before any search.
    if (Length(pad) <= 4 && Trim(pad).empty()) {
        s.selectionKind = kSelectNothing;
        return RejectEntry(cdu);
    }
    // RunwaySelectionLineSelect uses this to tell departure from arrival, so a failed search has
    // to reset it.
    s.selectionKind = departure ? kSelectDepRunway : kSelectArrRunway;
    ShowStandby(cdu);
    const NavDatabase db(cdu.DataDir());
    if (db.FindAirport(pad, s.selection)) {
        s.listBPage = s.selection.page;
        s.listBPageCount = s.selection.pageCount;
        BuildRunwaySelectionPage(cdu, pad);
        return;
    }
    pad.clear();
    s.selectionKind = kSelectNothing;
    ShowMessage(cdu, departure ? "NOT IN DATA BASE" : "DATA NOT FOUND");
}

// Handles the SID key (sid true) or the STAR key. "CLEAR" in the scratchpad removes the
// procedure's legs and name; any other content is ignored and the procedures are listed.
void ProcedureKey(CduContext& cdu, bool sid) {
    CduPageState& s = cdu.page;
    clsWaypoint& p = cdu.modified;
    CduScreen& screen = cdu.screen;
    // Without an airport at that end there is nothing to list or clear, and the scratchpad stays
    // as it is.
    if ((sid ? p.depIdent : p.arrIdent).empty()) return;
    const ProcedureKind kind = sid ? ProcedureKind::Sid : ProcedureKind::Star;
    if (screen.scratchpad == "CLEAR") {
        int& legs = sid ? s.legCounts.sidLegs : s.legCounts.starLegs;
        if (legs > 0) {
            RemoveProcedureLegs(p, kind, s.legCounts, cdu.aircraft, &s.pageIndex);
            (sid ? p.sidName : p.starName).clear();
            LimitLegPages(cdu.modified, cdu.page);
            ExecLampOn(cdu);
            BuildAirportSetupPage(cdu);
        } else {
            screen.scratchpad.clear();
            screen.rows[kScratchpadRow].clear();
            ShowMessage(cdu, "", false);
        }
        return;
    }
    s.selectionKind = sid ? kSelectSid : kSelectStar;
    if (ListProcedures(cdu.DataDir(), p, kind, s.files)) {
        s.listBPage = s.files.page;
        s.listBPageCount = s.files.pageCount;
        BuildProcedureSelectionPage(cdu, s.selectionKind);
        return;
    }
    screen.scratchpad.clear();
    s.selectionKind = kSelectNothing;
    ShowMessage(cdu, sid ? "NOT IN DATA BASE" : "DATA NOT FOUND");
}

}  // namespace

// Resetting the sub-page and selection kind here means that building this page also ends a
// selection in progress.
void BuildAirportSetupPage(CduContext& cdu) {
    const clsWaypoint& p = cdu.modified;
    cdu.page.depArrSubPage = kDepArrAirport;
    cdu.page.selectionKind = kSelectNothing;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "      DEP/ARR AIRPORT SETUP";
    r[LabelRow(1)] = "DEP AIRPORT" + Spaces(11) + "ARR AIRPORT";
    r[DataRow(1)] = Spread(p.depIdent, p.arrIdent);
    r[LabelRow(2)] = "RUNWAY" + Spaces(21) + "RUNWAY";
    r[DataRow(2)] = Spread(p.depRunway, p.arrRunway);
    r[LabelRow(3)] = Spaces(25) + "ILS FREQ";
    r[DataRow(3)] = Spaces(27) + (p.arrIlsFreq.empty() ? Spaces(6) : p.arrIlsFreq);
    r[LabelRow(4)] = "LAT" + Spaces(27) + "LAT";
    r[DataRow(4)] = LatitudeOrBlank(p.depLat) + Spaces(17) + LatitudeOrBlank(p.arrLat);
    r[LabelRow(5)] = "LON" + Spaces(27) + "LON";
    r[DataRow(5)] = LongitudeOrBlank(p.depLon) + Spaces(15) + LongitudeOrBlank(p.arrLon);
    r[LabelRow(6)] = "SID" + Spaces(26) + "STAR";
    r[DataRow(6)] = Spread(p.sidName, p.starName);
    EndPage(cdu);
}

void BuildRunwaySelectionPage(CduContext& cdu, const std::string& airport) {
    CduPageState& s = cdu.page;
    // AirportKey passes the scratchpad itself as the airport, so the text is copied before
    // BeginPage starts the new screen.
    if (!airport.empty()) s.runwayAirport = airport;
    s.depArrSubPage = kDepArrRunways;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = Spread("SELECT RUNWAY (" + TrimRight(s.runwayAirport) + ")",
                          ListPosition(s.listBPage, s.listBPageCount));
    const auto& records = s.selection.items;
    for (int k = 0; k < kSelectionPerPage; ++k) {
        // List pages count from 1: with six runways a page, page 2 starts at index 6. Rows past
        // the end of the list are not filled.
        const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + k);
        if (s.listBPage >= 1 && i < records.size())
            r[DataRow(k + 1)] = Field(records[i], apt::kRunway);
    }
    EndPage(cdu);  // the scratchpad is empty: row 13 stays empty
}

void BuildProcedureSelectionPage(CduContext& cdu, int kind) {
    if (kind != kSelectSid && kind != kSelectStar) return;
    CduPageState& s = cdu.page;
    const clsWaypoint& p = cdu.modified;
    s.depArrSubPage = kDepArrProcedures;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    const std::string title =
        kind == kSelectSid
            ? "SELECT SID (" + TrimRight(p.depIdent) + " " + TrimRight(p.depRunway) + ")"
            : "SELECT STAR (" + TrimRight(p.arrIdent) + " " + TrimRight(p.arrRunway) + ")";
    r[kTitleRow] = Spread(title, ListPosition(s.listBPage, s.listBPageCount));
    const auto& names = s.files.items;
    for (int k = 0; k < kFilesPerPage; ++k) {
        const size_t i = static_cast<size_t>(kFilesPerPage * (s.listBPage - 1) + k);
        // The last four characters of the file name, its extension, are not shown; the full name
        // stays in the list for loading.
        if (s.listBPage >= 1 && i < names.size())
            r[DataRow(k + 1)] = Left(names[i], Length(names[i]) - 4);
    }
    // Five files a page leave the sixth row free for CANCEL.
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = Spaces(26) + "CANCEL>";
    EndPage(cdu);
}

// The runway has no key of its own: it is set by entering the airport at L1 or R1 and choosing
// from the list.
void AirportSetupLineSelect(CduContext& cdu, int key) {
    switch (key) {
        case kL1:
            AirportKey(cdu, true);
            break;
        case kR1:
            AirportKey(cdu, false);
            break;
        case kL6:
            ProcedureKey(cdu, true);
            break;
        case kR6:
            ProcedureKey(cdu, false);
            break;
        default:
            break;
    }
}

void RunwaySelectionLineSelect(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    // L1 to L6 are 0 to 5, so key + 1 is the row on the page. A key beside an empty row does
    // nothing.
    if (key < kL1 || key > kL6 || TrimRight(cdu.screen.rows[DataRow(key + 1)]).empty()) return;
    // On page 2, L3 gives 6 * 1 + 2 = 8, the ninth record.
    const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + key);
    if (i >= s.selection.items.size()) return;
    const std::string record = s.selection.items[i];
    clsWaypoint& p = cdu.modified;
    const bool departure = s.selectionKind == kSelectDepRunway;
    if (departure)
        SetDepartureFromEntry(p, record);
    else if (s.selectionKind == kSelectArrRunway)
        SetArrivalFromEntry(p, record);
    else
        return;
    const ProcedureKind kind = departure ? ProcedureKind::Sid : ProcedureKind::Star;
    int& legs = departure ? s.legCounts.sidLegs : s.legCounts.starLegs;
    // The legs of the old SID or STAR belong to the previous choice of runway, so they leave the
    // plan together with the name.
    if (legs > 0) {
        RemoveProcedureLegs(p, kind, s.legCounts, cdu.aircraft, &s.pageIndex);
        (departure ? p.sidName : p.starName).clear();
        LimitLegPages(cdu.modified, cdu.page);
    }
    // Runs after both the airport entry and the removal, so the legs are computed from the final
    // list of waypoints.
    RecomputeLegs(p, cdu.aircraft);
    BackToAirportSetup(cdu.page);
    ExecLampOn(cdu);
    BuildAirportSetupPage(cdu);
}

void ProcedureSelectionLineSelect(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    // CANCEL leaves the plan and the EXEC lamp untouched.
    if (key == kR6) {
        BackToAirportSetup(cdu.page);
        BuildAirportSetupPage(cdu);
        return;
    }
    // L6 must be shut out by its number: its row holds the CANCEL text and would pass the test for
    // an empty row.
    if (key < kL1 || key > kL5 || TrimRight(cdu.screen.rows[DataRow(key + 1)]).empty()) return;
    const size_t i = static_cast<size_t>(kFilesPerPage * (s.listBPage - 1) + key);
    if (i >= s.files.items.size()) return;
    // Read before BackToAirportSetup resets the selection kind.
    const ProcedureKind kind =
        s.selectionKind == kSelectSid ? ProcedureKind::Sid : ProcedureKind::Star;
    // LoadProcedure takes a paged list, while the page state holds the leg list's position as two
    // numbers. This temporary carries them in and the new values back out.
    PagedList legPages{{}, s.listAPage, s.listAPageCount};
    const bool loaded = LoadProcedure(cdu.DataDir(), cdu.modified, kind, s.files.items[i],
                                      s.legCounts, cdu.aircraft, legPages, &s.pageIndex);
    s.listAPage = legPages.page;
    s.listAPageCount = legPages.pageCount;
    BackToAirportSetup(cdu.page);
    if (!loaded) {
        // The file went away or cannot be read since it was listed: nothing has changed.
        BuildAirportSetupPage(cdu);
        // Shown after the page is built, so the message lands on the finished page.
        ShowMessage(cdu, "DATA NOT FOUND");
        return;
    }
    ExecLampOn(cdu);
    BuildAirportSetupPage(cdu);
}

}  // namespace volmira
