/*
 * Finds an airport's procedure files, reads their leg lines and converts each into waypoint data.
 * Listing and reading both get their directory from ProcedureDirectory and give up when it is
 * empty. A line must have passed the IsLegLine filter before its columns are converted.
 */
#include "navdata/procedures.h"

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {

namespace {

bool IsLegLine(const std::string& line) {
    // The length test comes first, so line[0] is not read from an empty line.
    return Length(line) >= leg::kMinLength && line[0] != ';';
}

bool EndsInTxt(const std::string& name) {
    return Upper(Right(name, 4)) == ".TXT";
}

}  // namespace

std::string ProcedureDirectory(const std::string& dataDir, const std::string& airport,
                               ProcedureKind kind) {
    // The name is checked before it becomes part of a path, so one that is not plain yields no
    // directory at all.
    if (!IsPlainFileName(airport)) return {};
    return JoinPath(JoinPath(dataDir, kind == ProcedureKind::Sid ? "SID" : "STAR"), airport);
}

bool ListProcedures(const std::string& dataDir, const std::string& airport, ProcedureKind kind,
                    PagedList& files) {
    files.items.clear();
    std::string dir = ProcedureDirectory(dataDir, airport, kind);
    if (dir.empty()) return false;
    for (const std::string& name : FindRegularFiles(JoinPath(dir, "*.txt")))
        if (IsPlainFileName(name) && EndsInTxt(name)) files.items.push_back(name);
    // On false the list is empty but its page numbers are unchanged.
    if (files.items.empty()) return false;
    SortAndPage(files, kFilesPerPage);
    return true;
}

bool ReadProcedureLegLines(const std::string& dataDir, const std::string& airport,
                           ProcedureKind kind, const std::string& fileName,
                           std::vector<std::string>& legLines) {
    // Cleared before the checks, so a failed read leaves no legs of an earlier procedure behind.
    legLines.clear();
    std::string dir = ProcedureDirectory(dataDir, airport, kind);
    if (dir.empty() || !IsPlainFileName(fileName)) return false;
    std::vector<std::string> lines;
    if (!ReadTextLines(JoinPath(dir, fileName), lines)) return false;
    for (std::string& line : lines)
        if (IsLegLine(line)) legLines.push_back(std::move(line));
    // A readable file without leg lines still returns true, with legLines empty.
    return true;
}

WaypointArgs ProcedureLegFromLine(const std::string& line, ProcedureKind kind) {
    WaypointArgs w;
    w.ident = TrimRight(Field(line, nav::kIdent));
    w.name = TrimRight(Field(line, nav::kName));
    w.lat = ToDecimal(TrimLeft(Field(line, nav::kLat)));
    w.lon = ToDecimal(TrimLeft(Field(line, nav::kLon)));
    w.freq = TrimRight(Field(line, nav::kFreq));
    w.kind = TrimRight(Field(line, nav::kKind));
    std::string speed = TrimRight(Field(line, leg::kSpeed));
    // A blank speed or altitude column means no constraint and becomes -1 without being converted,
    // so only text that is present can throw.
    w.speed = speed.empty() ? -1 : ToDecimal(speed);
    std::string altitude = TrimRight(Field(line, leg::kAltitude));
    w.altitude = altitude.empty() ? -1 : ToInteger(altitude);
    // The segment is "STA", although the directory is named "STAR".
    w.segment = kind == ProcedureKind::Sid ? "SID" : "STA";
    return w;
}

}  // namespace volmira
