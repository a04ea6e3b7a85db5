#include "cdu/deparr_pages.h"

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "flightplan/database_entries.h"
#include "flightplan/procedure_legs.h"
#include "flightplan/route.h"
#include "navdata/text.h"

namespace volmira {

namespace {

std::string LatitudeOrBlank(double lat) {
    return lat == 0 ? Spaces(8) : FormatLatitude(lat);
}

std::string LongitudeOrBlank(double lon) {
    return lon == 0 ? Spaces(9) : FormatLongitude(lon);
}

void LimitLegPages(CduContext& core) {
    CduPageState& s = core.page;
    s.listAPageCount = core.modified.wptCount / kWaypointsPerPage + 1;
    if (s.listAPage > s.listAPageCount) s.listAPage = s.listAPageCount;
}

void BackToAirportSetup(CduContext& core) {
    core.page.selectionKind = kSelectNothing;
    core.page.depArrSubPage = 0;
}

void AirportKey(CduContext& core, bool departure) {
    CduPageState& s = core.page;
    CduScreen& screen = core.screen;
    std::string& pad = screen.scratchpad;
    if (pad.empty()) {
        pad = departure ? core.modified.depIdent : core.modified.arrIdent;
        screen.rows[13] = pad;
        ShowMessage(core, "", false);
        return;
    }
    if (Length(pad) <= 4 && Trim(pad).empty()) {
        s.selectionKind = kSelectNothing;
        return RejectEntry(core);
    }
    s.selectionKind = departure ? kSelectDepRunway : kSelectArrRunway;
    ShowStandby(core);
    const NavDatabase db(core.DataDir());
    if (db.FindAirport(pad, s.selection)) {
        s.listBPage = s.selection.page;
        s.listBPageCount = s.selection.pageCount;
        BuildRunwaySelectionPage(core, pad);
        return;
    }
    pad.clear();
    s.selectionKind = kSelectNothing;
    ShowMessage(core, departure ? "NOT IN DATA BASE" : "DATA NOT FOUND");
}

void ProcedureKey(CduContext& core, bool sid) {
    CduPageState& s = core.page;
    clsWaypoint& p = core.modified;
    CduScreen& screen = core.screen;
    if ((sid ? p.depIdent : p.arrIdent).empty()) return;
    const ProcedureKind kind = sid ? ProcedureKind::Sid : ProcedureKind::Star;
    if (screen.scratchpad == "CLEAR") {
        int& legs = sid ? s.legCounts.sidLegs : s.legCounts.starLegs;
        if (legs > 0) {
            RemoveProcedureLegs(p, kind, s.legCounts, core.aircraft);
            (sid ? p.sidName : p.starName).clear();
            LimitLegPages(core);
            ExecLampOn(core);
            BuildAirportSetupPage(core);
        } else {
            screen.scratchpad.clear();
            screen.rows[13].clear();
            ShowMessage(core, "", false);
        }
        return;
    }
    s.selectionKind = sid ? kSelectSid : kSelectStar;
    if (ListProcedures(core.DataDir(), p, kind, s.files)) {
        s.listBPage = s.files.page;
        s.listBPageCount = s.files.pageCount;
        BuildProcedureSelectionPage(core, s.selectionKind);
        return;
    }
    screen.scratchpad.clear();
    s.selectionKind = kSelectNothing;
    ShowMessage(core, sid ? "NOT IN DATA BASE" : "DATA NOT FOUND");
}

}  // namespace

void BuildAirportSetupPage(CduContext& core) {
    const clsWaypoint& p = core.modified;
    core.page.depArrSubPage = 0;
    core.page.selectionKind = kSelectNothing;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[0] = "      DEP/ARR AIRPORT SETUP";
    r[1] = "DEP AIRPORT" + Spaces(11) + "ARR AIRPORT";
    r[2] = Spread(p.depIdent, p.arrIdent);
    r[3] = "RUNWAY" + Spaces(21) + "RUNWAY";
    r[4] = Spread(p.depRunway, p.arrRunway);
    r[5] = Spaces(25) + "ILS FREQ";
    r[6] = Spaces(27) + (p.arrIlsFreq.empty() ? Spaces(6) : p.arrIlsFreq);
    r[7] = "LAT" + Spaces(27) + "LAT";
    r[8] = LatitudeOrBlank(p.depLat) + Spaces(17) + LatitudeOrBlank(p.arrLat);
    r[9] = "LON" + Spaces(27) + "LON";
    r[10] = LongitudeOrBlank(p.depLon) + Spaces(15) + LongitudeOrBlank(p.arrLon);
    r[11] = "SID" + Spaces(26) + "STAR";
    r[12] = Spread(p.sidName, p.starName);
    EndPage(core);
}

void BuildRunwaySelectionPage(CduContext& core, const std::string& airport) {
    CduPageState& s = core.page;
    if (!airport.empty()) s.runwayAirport = airport;
    s.depArrSubPage = 1;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[0] = Spread("SELECT RUNWAY (" + TrimRight(s.runwayAirport) + ")",
                  ListPosition(s.listBPage, s.listBPageCount));
    const auto& records = s.selection.items;
    for (int k = 0; k < kSelectionPerPage; ++k) {
        const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + k);
        if (s.listBPage >= 1 && i < records.size()) r[2 * k + 2] = Mid(records[i], 29, 3);
    }
    EndPage(core);  // the scratchpad is empty: row 13 stays empty
}

void BuildProcedureSelectionPage(CduContext& core, int kind) {
    if (kind != kSelectSid && kind != kSelectStar) return;
    CduPageState& s = core.page;
    const clsWaypoint& p = core.modified;
    s.depArrSubPage = 2;
    BeginPage(core);
    auto& r = core.screen.rows;
    const std::string title =
        kind == kSelectSid
            ? "SELECT SID (" + TrimRight(p.depIdent) + " " + TrimRight(p.depRunway) + ")"
            : "SELECT STAR (" + TrimRight(p.arrIdent) + " " + TrimRight(p.arrRunway) + ")";
    r[0] = Spread(title, ListPosition(s.listBPage, s.listBPageCount));
    const auto& names = s.files.items;
    for (int k = 0; k < kFilesPerPage; ++k) {
        const size_t i = static_cast<size_t>(kFilesPerPage * (s.listBPage - 1) + k);
        if (s.listBPage >= 1 && i < names.size())
            r[2 * k + 2] = Left(names[i], Length(names[i]) - 4);
    }
    r[11] = core.screen.divider;
    r[12] = Spaces(26) + "CANCEL>";
    EndPage(core);
}

void AirportSetupLineSelect(CduContext& core, int key) {
    switch (key) {
        case 0:
            AirportKey(core, true);
            break;
        case 6:
            AirportKey(core, false);
            break;
        case 5:
            ProcedureKey(core, true);
            break;
        case 11:
            ProcedureKey(core, false);
            break;
        default:
            break;
    }
}

void RunwaySelectionLineSelect(CduContext& core, int key) {
    CduPageState& s = core.page;
    if (key < 0 || key > 5 || TrimRight(core.screen.rows[2 * key + 2]).empty()) return;
    const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + key);
    if (i >= s.selection.items.size()) return;
    const std::string record = s.selection.items[i];
    clsWaypoint& p = core.modified;
    const bool departure = s.selectionKind == kSelectDepRunway;
    if (departure)
        SetDepartureFromEntry(p, record);
    else if (s.selectionKind == kSelectArrRunway)
        SetArrivalFromEntry(p, record);
    else
        return;
    const ProcedureKind kind = departure ? ProcedureKind::Sid : ProcedureKind::Star;
    int& legs = departure ? s.legCounts.sidLegs : s.legCounts.starLegs;
    if (legs > 0) {
        RemoveProcedureLegs(p, kind, s.legCounts, core.aircraft);
        (departure ? p.sidName : p.starName).clear();
        LimitLegPages(core);
    }
    RecomputeLegs(p, core.aircraft);
    BackToAirportSetup(core);
    ExecLampOn(core);
    BuildAirportSetupPage(core);
}

void ProcedureSelectionLineSelect(CduContext& core, int key) {
    CduPageState& s = core.page;
    if (key == 11) {
        BackToAirportSetup(core);
        BuildAirportSetupPage(core);
        return;
    }
    if (key < 0 || key > 4 || TrimRight(core.screen.rows[2 * key + 2]).empty()) return;
    const size_t i = static_cast<size_t>(kFilesPerPage * (s.listBPage - 1) + key);
    if (i >= s.files.items.size()) return;
    const ProcedureKind kind =
        s.selectionKind == kSelectSid ? ProcedureKind::Sid : ProcedureKind::Star;
    PagedList legPages{{}, s.listAPage, s.listAPageCount};
    const bool loaded = LoadProcedure(core.DataDir(), core.modified, kind, s.files.items[i],
                                      s.legCounts, core.aircraft, legPages);
    s.listAPage = legPages.page;
    s.listAPageCount = legPages.pageCount;
    BackToAirportSetup(core);
    if (!loaded) {
        // The file went away or cannot be read since it was listed: nothing has changed.
        BuildAirportSetupPage(core);
        ShowMessage(core, "DATA NOT FOUND");
        return;
    }
    ExecLampOn(core);
    BuildAirportSetupPage(core);
}

}  // namespace volmira
