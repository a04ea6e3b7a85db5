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
    core.page.depArrSubPage = kDepArrAirport;
}

void AirportKey(CduContext& core, bool departure) {
    CduPageState& s = core.page;
    CduScreen& screen = core.screen;
    std::string& pad = screen.scratchpad;
    if (pad.empty()) {
        pad = departure ? core.modified.depIdent : core.modified.arrIdent;
        screen.rows[kScratchpadRow] = pad;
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
            screen.rows[kScratchpadRow].clear();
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
    core.page.depArrSubPage = kDepArrAirport;
    core.page.selectionKind = kSelectNothing;
    BeginPage(core);
    auto& r = core.screen.rows;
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
    EndPage(core);
}

void BuildRunwaySelectionPage(CduContext& core, const std::string& airport) {
    CduPageState& s = core.page;
    if (!airport.empty()) s.runwayAirport = airport;
    s.depArrSubPage = kDepArrRunways;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = Spread("SELECT RUNWAY (" + TrimRight(s.runwayAirport) + ")",
                          ListPosition(s.listBPage, s.listBPageCount));
    const auto& records = s.selection.items;
    for (int k = 0; k < kSelectionPerPage; ++k) {
        const size_t i = static_cast<size_t>(kSelectionPerPage * (s.listBPage - 1) + k);
        if (s.listBPage >= 1 && i < records.size())
            r[DataRow(k + 1)] = Field(records[i], apt::kRunway);
    }
    EndPage(core);  // the scratchpad is empty: row 13 stays empty
}

void BuildProcedureSelectionPage(CduContext& core, int kind) {
    if (kind != kSelectSid && kind != kSelectStar) return;
    CduPageState& s = core.page;
    const clsWaypoint& p = core.modified;
    s.depArrSubPage = kDepArrProcedures;
    BeginPage(core);
    auto& r = core.screen.rows;
    const std::string title =
        kind == kSelectSid
            ? "SELECT SID (" + TrimRight(p.depIdent) + " " + TrimRight(p.depRunway) + ")"
            : "SELECT STAR (" + TrimRight(p.arrIdent) + " " + TrimRight(p.arrRunway) + ")";
    r[kTitleRow] = Spread(title, ListPosition(s.listBPage, s.listBPageCount));
    const auto& names = s.files.items;
    for (int k = 0; k < kFilesPerPage; ++k) {
        const size_t i = static_cast<size_t>(kFilesPerPage * (s.listBPage - 1) + k);
        if (s.listBPage >= 1 && i < names.size())
            r[DataRow(k + 1)] = Left(names[i], Length(names[i]) - 4);
    }
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = Spaces(26) + "CANCEL>";
    EndPage(core);
}

void AirportSetupLineSelect(CduContext& core, int key) {
    switch (key) {
        case kL1:
            AirportKey(core, true);
            break;
        case kR1:
            AirportKey(core, false);
            break;
        case kL6:
            ProcedureKey(core, true);
            break;
        case kR6:
            ProcedureKey(core, false);
            break;
        default:
            break;
    }
}

void RunwaySelectionLineSelect(CduContext& core, int key) {
    CduPageState& s = core.page;
    if (key < kL1 || key > kL6 || TrimRight(core.screen.rows[DataRow(key + 1)]).empty()) return;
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
    if (key == kR6) {
        BackToAirportSetup(core);
        BuildAirportSetupPage(core);
        return;
    }
    if (key < kL1 || key > kL5 || TrimRight(core.screen.rows[DataRow(key + 1)]).empty()) return;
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
