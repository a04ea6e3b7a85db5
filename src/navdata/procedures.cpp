#include "navdata/procedures.h"

#include <vector>

#include "flightplan/route.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr int kProcedureNameLength = 12;

const char* SegmentOf(ProcedureKind kind) {
    return kind == ProcedureKind::Sid ? "SID" : "STA";
}

int& LegCount(ProcedureLegCounts& counts, ProcedureKind kind) {
    return kind == ProcedureKind::Sid ? counts.sidLegs : counts.starLegs;
}

bool IsLegLine(const std::string& line) {
    return Length(line) >= leg::kMinLength && line[0] != ';';
}

bool EndsInTxt(const std::string& name) {
    return Upper(Right(name, 4)) == ".TXT";
}

WaypointArgs LegFromLine(const std::string& line, ProcedureKind kind) {
    WaypointArgs w;
    w.ident = TrimRight(Field(line, nav::kIdent));
    w.name = TrimRight(Field(line, nav::kName));
    w.lat = ToDecimal(TrimLeft(Field(line, nav::kLat)));
    w.lon = ToDecimal(TrimLeft(Field(line, nav::kLon)));
    w.freq = TrimRight(Field(line, nav::kFreq));
    w.kind = TrimRight(Field(line, nav::kKind));
    std::string speed = TrimRight(Field(line, leg::kSpeed));
    w.speed = speed.empty() ? -1 : ToDecimal(speed);
    std::string altitude = TrimRight(Field(line, leg::kAltitude));
    w.altitude = altitude.empty() ? -1 : ToInteger(altitude);
    w.segment = SegmentOf(kind);
    return w;
}

}  // namespace

std::string ProcedureDirectory(const std::string& dataDir, const clsWaypoint& plan,
                               ProcedureKind kind) {
    std::string airport = TrimRight(kind == ProcedureKind::Sid ? plan.depIdent : plan.arrIdent);
    if (!IsPlainFileName(airport)) return {};
    return JoinPath(JoinPath(dataDir, kind == ProcedureKind::Sid ? "SID" : "STAR"), airport);
}

bool ListProcedures(const std::string& dataDir, const clsWaypoint& plan, ProcedureKind kind,
                    PagedList& files) {
    files.items.clear();
    std::string dir = ProcedureDirectory(dataDir, plan, kind);
    if (dir.empty()) return false;
    for (const std::string& name : FindFiles(JoinPath(dir, "*.txt")))
        if (IsPlainFileName(name) && EndsInTxt(name)) files.items.push_back(name);
    if (files.items.empty()) return false;
    SortAndPage(files, kFilesPerPage);
    return true;
}

void RemoveProcedureLegs(clsWaypoint& plan, ProcedureKind kind, ProcedureLegCounts& counts,
                         const AircraftState& aircraft) {
    int& count = LegCount(counts, kind);
    const std::string segment = SegmentOf(kind);
    for (int round = 0; round < count; ++round) {
        for (int i = 0; i < plan.wptCount; ++i)
            if (plan.wptSegment[i] == segment) {
                DeleteWaypoint(plan, i, aircraft);
                break;
            }
    }
    count = 0;
}

bool LoadProcedure(const std::string& dataDir, clsWaypoint& plan, ProcedureKind kind,
                   const std::string& fileName, ProcedureLegCounts& counts,
                   const AircraftState& aircraft, PagedList& waypointPages) {
    std::string dir = ProcedureDirectory(dataDir, plan, kind);
    if (dir.empty() || !IsPlainFileName(fileName)) return false;
    std::vector<std::string> lines;
    if (!ReadTextLines(JoinPath(dir, fileName), lines)) return false;

    RemoveProcedureLegs(plan, kind, counts, aircraft);
    int& count = LegCount(counts, kind);
    for (const std::string& line : lines) {
        if (!IsLegLine(line)) continue;
        WaypointArgs w = LegFromLine(line, kind);
        if (kind == ProcedureKind::Sid)
            InsertWaypoint(plan, w, count, aircraft);
        else
            AppendWaypoint(plan, w, aircraft);
        ++count;
    }
    std::string name = Left(Left(fileName, Length(fileName) - 4), kProcedureNameLength);
    (kind == ProcedureKind::Sid ? plan.sidName : plan.starName) = name;
    SetWaypointPageCount(waypointPages, plan.wptCount);
    RecomputeLegs(plan, aircraft);
    return true;
}

}  // namespace volmira
