/*
 * Turns a flight plan into fixed-column text lines and back, with each field placed by the shared
 * column table. Saving checks completeness, the file name and the fit of the numbers before the
 * lines are formatted and handed to the replacing writer. Loading resets the plan, then picks a
 * reader for each line by its three-character key; waypoint lines go through AppendWaypoint, which
 * also computes the legs. The formatters and FieldCheck print numbers with the same formats, so a
 * change to one needs the same change in the other.
 */
#include "flightplan/plan_file.h"

#include <cmath>

#include "flightplan/plan.h"
#include "flightplan/plan_columns.h"
#include "flightplan/route.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// Writers of the field notations; each takes its width from the column table.
std::string Fit(const std::string& s, Column c) {
    return FitToWidth(s, c.width);
}

// printf "%0<width>d": zero-padded to at least the width, a minus sign within it.
std::string Int(int64_t v, Column c) {
    // The format is built at run time: width 5 gives "%05d", so 350 becomes "00350" and -1800
    // fills the field as "-1800". A longer number is not cut here and would push the later fields
    // to the right, which is why FieldCheck::Int must have passed first.
    return Format("%0" + Format("%d", c.width) + "d", v);
}

// Right keeps the last columns, so the leading zeros that are not needed fall away: in 6 columns
// 0.78 becomes "000.78" and 250 becomes "250.00". It would also cut real digits, turning 1000 into
// "000.00", so the value must have passed FieldCheck::Speed.
std::string Speed(double v, Column c) {
    return Right("00" + Trim(Format("%03.2f", v)), c.width);
}

// A sign character ("-" or a blank), then the zero-filled absolute value with six decimals. A
// value that prints as zero takes the blank, whatever its sign.
std::string SignedDegrees(double v, Column c, const char* format, const char* fill) {
    // The sign is taken off before the zeros are put in front, otherwise they would land before
    // the minus. Latitude -5.25 prints as "-5.250000", is filled to "05.250000" and comes out as
    // "-05.250000", 10 columns.
    std::string printed = FormatFixedNoNegativeZero(format, v);
    bool negative = !printed.empty() && printed[0] == '-';
    std::string magnitude = negative ? printed.substr(1) : printed;
    return (negative ? "-" : " ") + Right(fill + Trim(magnitude), c.width - 1);
}
std::string Latitude(double v, Column c) {
    return SignedDegrees(v, c, "%02.6f", "0");
}
// Two fill zeros, because a longitude has three digits before the point and may print just one:
// 7.5 becomes " 007.500000".
std::string Longitude(double v, Column c) {
    return SignedDegrees(v, c, "%03.6f", "00");
}

// The first value that its field cannot hold as the reader takes it back, "" when all fit:
// integers printed wider than the field, speeds that lose digits or take a sign, positions
// that are not numbers or lose digits. Each is named by its line and field.
class FieldCheck {
  public:
    void Int(const std::string& what, int64_t v, Column c) {
        // The same format as the free function Int, so the length tested is the length that would
        // be written. A minus counts as a column: -1200 needs five and fails in the four of the
        // climb vertical speed.
        std::string printed = Format("%0" + Format("%d", c.width) + "d", v);
        if (Length(printed) > c.width) Fail(what, printed, c);
    }
    void Speed(const std::string& what, double v, Column c) {
        std::string printed = Trim(Format("%03.2f", v));
        // The test is on the printed text because rounding can widen a value: 999.996 prints as
        // "1000.00" and is refused. A minus is refused because Speed puts zeros before it, so -5
        // would be written as "0-5.00".
        if (!std::isfinite(v) || printed[0] == '-' || Length(printed) > c.width)
            Fail(what, printed, c);
    }
    void Degrees(const std::string& what, double v, Column c, const char* format) {
        std::string printed = FormatFixedNoNegativeZero(format, v);
        std::string magnitude = printed[0] == '-' ? printed.substr(1) : printed;
        // One column belongs to the sign, so the digits may take the width less one. This tests
        // the space and not the geographic range: latitude 99 fits, while 100 prints ten
        // characters for nine columns.
        if (!std::isfinite(v) || Length(Trim(magnitude)) > c.width - 1) Fail(what, printed, c);
    }
    const std::string& Problem() const { return problem_; }

  private:
    void Fail(const std::string& what, const std::string& printed, Column c) {
        // Later misfits are dropped, so the order of the checks decides which one is reported.
        // end() is one past the field, hence the 1 taken off to name its last column.
        if (problem_.empty())
            problem_ = Format("%s %s does not fit its %d columns (%d to %d)", what, printed,
                              c.width, c.first, c.end() - 1);
    }
    std::string problem_;
};

// The terms must stand in the order of the column table: its static_asserts check the table alone,
// and would not notice two terms swapped here.
std::string AirLine(const clsWaypoint& p) {
    using namespace vrt::air;
    return "AIR" + Fit(p.navData, kNavData) + Fit(p.model, kModel) + Int(p.climbVs, kClimbVs) +
           Speed(p.climbSpeed, kClimbSpeed) + Int(p.cruiseAltitude, kCruiseAltitude) +
           Speed(p.cruiseSpeed, kCruiseSpeed) + Int(p.descentVs, kDescentVs) +
           Speed(p.descentSpeed, kDescentSpeed) + Int(p.restrictionSpeed, kRestrictionSpeed) +
           Int(p.restrictionAltitude, kRestrictionAltitude);
}

// The values of one end of the flight, so that DEP and ARR share one writer. The texts are
// references into the plan, which must outlive this object.
struct AirportEndOut {
    const std::string& ident;
    const std::string& name;
    const std::string& runway;
    double lat, lon;
    int32_t heading, length;
    const std::string& ilsFreq;
    int32_t ilsCourse;
    const std::string& procedure;
};

std::string AirportLine(const char* key, const AirportEndOut& e) {
    using namespace vrt::airport;
    std::string line = key + Fit(e.ident, kIdent) + Fit(e.name, kName) + Fit(e.runway, kRunway) +
                       Latitude(e.lat, kLat) + Longitude(e.lon, kLon) +
                       Int(e.heading, kRunwayHeading) + Int(e.length, kRunwayLength);
    // Without an ILS frequency the frequency and the course both become blanks, 6 + 3 columns, so
    // that the procedure name still starts at column 73. The course value of the plan is then not
    // saved.
    if (!Trim(e.ilsFreq).empty())
        line += Fit(e.ilsFreq, kIlsFreq) + Int(e.ilsCourse, kIlsCourse);
    else
        line += Spaces(kIlsFreq.width + kIlsCourse.width);
    return line + Fit(e.procedure, kProcedure);
}

std::string WaypointLine(const clsWaypoint& p, int i) {
    using namespace vrt::wpt;
    const std::string& segment = p.wptSegment[i];
    // A segment other than these three is written as WPT, since the reader skips lines with a key
    // it does not know. Such a waypoint comes back with the segment "WPT".
    std::string key = (segment == "WPT" || segment == "SID" || segment == "STA") ? segment : "WPT";
    std::string line = key + Fit(p.wptIdent[i], kIdent) + Fit(p.wptName[i], kName) +
                       Latitude(p.wptLat[i], kLat) + Longitude(p.wptLon[i], kLon) +
                       Fit(p.wptFreq[i], kFreq) + Fit(p.wptKind[i], kKind);
    // A negative speed or altitude means that none is set. It is written as blanks, which
    // ReadWaypoint turns back into -1.
    line += p.wptSpeed[i] < 0 ? Spaces(kSpeed.width) : Speed(p.wptSpeed[i], kSpeed);
    line +=
        p.wptAltitude[i] < 0 ? Spaces(kAltitude.width) : Int(Truncate(p.wptAltitude[i]), kAltitude);
    return line;
}

// Readers: each field of a line in table order, so that a field that is not a number leaves the
// fields before it read.
std::string TextField(const std::string& line, Column c) {
    // Removes the blanks that fill a short text up to its column width. Leading blanks stay.
    return TrimRight(Field(line, c));
}

void ReadAir(const std::string& line, clsWaypoint& p) {
    using namespace vrt::air;
    p.navData = TextField(line, kNavData);
    p.model = TextField(line, kModel);
    p.climbVs = Keep16(ToInteger(Field(line, kClimbVs)));
    p.climbSpeed = ToDecimal(Field(line, kClimbSpeed));
    p.cruiseAltitude = ToInteger(Field(line, kCruiseAltitude));
    p.cruiseSpeed = ToDecimal(Field(line, kCruiseSpeed));
    p.descentVs = Keep16(ToInteger(Field(line, kDescentVs)));
    p.descentSpeed = ToDecimal(Field(line, kDescentSpeed));
    // A shorter line leaves the restriction speed and altitude as they are, which after the reset
    // in ReadPlanFile are those of the aircraft profile.
    if (Length(line) > kWithoutRestriction) {
        p.restrictionSpeed = Keep16(ToInteger(Field(line, kRestrictionSpeed)));
        p.restrictionAltitude = ToInteger(Field(line, kRestrictionAltitude));
    }
}

// References to the plan members of one airport. ReadAirport stores straight into the plan, so the
// fields before a bad number keep their new values.
struct AirportEndIn {
    std::string& ident;
    std::string& name;
    std::string& runway;
    double& lat;
    double& lon;
    int32_t& heading;
    int32_t& length;
    std::string& ilsFreq;
    std::string& procedure;
};

// The type of the ILS course is a template parameter so that the reference binds directly to the
// plan member, whatever number type that has.
template <typename Course>
void ReadAirport(const std::string& line, const AirportEndIn& e, Course& ilsCourse) {
    using namespace vrt::airport;
    e.ident = TextField(line, kIdent);
    e.name = TextField(line, kName);
    // The runway, like the procedure name below, keeps its trailing blanks, unlike the identifier
    // and the names. Code that compares it must allow for them.
    e.runway = Field(line, kRunway);
    e.lat = ToDecimal(TrimLeft(Field(line, kLat)));
    e.lon = ToDecimal(TrimLeft(Field(line, kLon)));
    e.heading = Keep16(ToInteger(Field(line, kRunwayHeading)));
    e.length = ToInteger(Field(line, kRunwayLength));
    e.ilsFreq = TextField(line, kIlsFreq);
    std::string course = TextField(line, kIlsCourse);
    // A blank course is what AirportLine writes when there is no ILS frequency; the member then
    // keeps its value from the reset.
    if (!course.empty()) ilsCourse = static_cast<Course>(Keep16(ToInteger(course)));
    e.procedure = Field(line, kProcedure);
}

// Converts the whole line into a separate object before the plan is touched, so a line with a bad
// number adds no waypoint.
WaypointArgs ReadWaypoint(const std::string& line, const std::string& key) {
    using namespace vrt::wpt;
    WaypointArgs w;
    w.segment = key;
    w.ident = TextField(line, kIdent);
    w.name = TextField(line, kName);
    w.lat = ToDecimal(Field(line, kLat));
    w.lon = ToDecimal(Field(line, kLon));
    w.freq = TextField(line, kFreq);
    w.kind = Field(line, kKind);
    std::string speed = Field(line, kSpeed);
    w.speed = Trim(speed).empty() ? -1 : ToDecimal(speed);
    std::string altitude = Field(line, kAltitude);
    w.altitude = Trim(altitude).empty() ? -1 : ToInteger(altitude);
    return w;
}

// The dot is part of the comparison and case is ignored: for "VRT", "a.vrt" matches, while "aVRT"
// and "a.vrtx" do not.
bool HasExtension(const std::string& name, const std::string& extension) {
    std::string suffix(1, '.');
    suffix += Upper(extension);
    return Upper(Right(name, Length(suffix))) == suffix;
}

}  // namespace

// Goes through the numbers in file order, AIR, DEP, ARR and then the waypoints, under the same
// conditions as the line writers. Texts are left out because Fit brings them to their width. A
// number added to a line needs a check here too.
std::string PlanFileMisfit(const clsWaypoint& p) {
    FieldCheck f;
    {
        using namespace vrt::air;
        f.Int("AIR climb vertical speed", p.climbVs, kClimbVs);
        f.Speed("AIR climb speed", p.climbSpeed, kClimbSpeed);
        f.Int("AIR cruise altitude", p.cruiseAltitude, kCruiseAltitude);
        f.Speed("AIR cruise speed", p.cruiseSpeed, kCruiseSpeed);
        f.Int("AIR descent vertical speed", p.descentVs, kDescentVs);
        f.Speed("AIR descent speed", p.descentSpeed, kDescentSpeed);
        f.Int("AIR restriction speed", p.restrictionSpeed, kRestrictionSpeed);
        f.Int("AIR restriction altitude", p.restrictionAltitude, kRestrictionAltitude);
    }
    auto end = [&f](const std::string& key, double lat, double lon, int32_t heading, int32_t length,
                    const std::string& ilsFreq, int32_t ilsCourse) {
        using namespace vrt::airport;
        f.Degrees(key + " latitude", lat, kLat, "%02.6f");
        f.Degrees(key + " longitude", lon, kLon, "%03.6f");
        f.Int(key + " runway heading", heading, kRunwayHeading);
        f.Int(key + " runway length", length, kRunwayLength);
        // The course is checked just when AirportLine would write it; without a frequency its
        // value does not matter.
        if (!Trim(ilsFreq).empty()) f.Int(key + " ILS course", ilsCourse, kIlsCourse);
    };
    end("DEP", p.depLat, p.depLon, p.depRunwayHeading, p.depRunwayLength, p.depIlsFreq,
        p.depIlsCourse);
    end("ARR", p.arrLat, p.arrLon, p.arrRunwayHeading, p.arrRunwayLength, p.arrIlsFreq,
        p.arrIlsCourse);
    for (int i = 0; i < p.wptCount; ++i) {
        using namespace vrt::wpt;
        std::string what = Format("waypoint %d (%s)", i + 1, p.wptIdent[i]);
        f.Degrees(what + " latitude", p.wptLat[i], kLat, "%02.6f");
        f.Degrees(what + " longitude", p.wptLon[i], kLon, "%03.6f");
        // Negative values are skipped because they are written as blanks, which fit.
        if (p.wptSpeed[i] >= 0) f.Speed(what + " speed", p.wptSpeed[i], kSpeed);
        if (p.wptAltitude[i] >= 0) f.Int(what + " altitude", Truncate(p.wptAltitude[i]), kAltitude);
    }
    return f.Problem();
}

// Formats without checking. A caller that does not go through WritePlanFile must first see
// PlanFileMisfit return an empty text, or digits may be cut and columns shifted.
std::vector<std::string> PlanFileLines(const clsWaypoint& p) {
    std::vector<std::string> lines;
    lines.push_back(AirLine(p));
    lines.push_back(AirportLine(
        "DEP", {p.depIdent, p.depName, p.depRunway, p.depLat, p.depLon, p.depRunwayHeading,
                p.depRunwayLength, p.depIlsFreq, p.depIlsCourse, p.sidName}));
    lines.push_back(AirportLine(
        "ARR", {p.arrIdent, p.arrName, p.arrRunway, p.arrLat, p.arrLon, p.arrRunwayHeading,
                p.arrRunwayLength, p.arrIlsFreq, p.arrIlsCourse, p.starName}));
    for (int i = 0; i < p.wptCount; ++i)
        lines.push_back(WaypointLine(p, i));
    return lines;
}

bool WritePlanFile(const clsWaypoint& plan, const std::string& path) {
    if (!PlanFileMisfit(plan).empty()) return false;
    return WriteTextFileReplacing(path, PlanFileLines(plan));
}

int ReadPlanFile(const std::string& path, clsWaypoint& p, const AircraftProfile& profile,
                 ProcedureLegCounts& counts, const AircraftState& aircraft) {
    TextLineReader reader;
    if (!reader.Open(path)) return kLoadCannotOpen;
    // The reset waits until the file is open, so that a failed open keeps the old plan. It stands
    // outside the try block, so a bad speed in the profile reaches the caller as an exception and
    // not as a line number.
    ResetPlan(p, profile);
    counts = ProcedureLegCounts{};
    std::string line;
    int number = 0;
    while (reader.ReadLine(line)) {
        // Lines with an unknown key are counted as well, so the number matches the line in a text
        // editor: a bad twelfth line returns 1012.
        ++number;
        std::string key = Field(line, vrt::kKey);
        try {
            if (key == "AIR") {
                ReadAir(line, p);
            } else if (key == "DEP") {
                ReadAirport(line,
                            {p.depIdent, p.depName, p.depRunway, p.depLat, p.depLon,
                             p.depRunwayHeading, p.depRunwayLength, p.depIlsFreq, p.sidName},
                            p.depIlsCourse);
            } else if (key == "ARR") {
                ReadAirport(line,
                            {p.arrIdent, p.arrName, p.arrRunway, p.arrLat, p.arrLon,
                             p.arrRunwayHeading, p.arrRunwayLength, p.arrIlsFreq, p.starName},
                            p.arrIlsCourse);
            } else if (key == "SID" || key == "WPT" || key == "STA") {
                // Each append recomputes the legs from the departure position, and nothing
                // recomputes them after the loop. The DEP line must therefore come before the
                // waypoints, as the writer puts it.
                AppendWaypoint(p, ReadWaypoint(line, key), aircraft);
                if (key == "SID") ++counts.sidLegs;
                if (key == "STA") ++counts.starLegs;
            }
        } catch (const ConversionError&) {
            return kLoadBadLine + number;
        }
    }
    return kLoadOk;
}

namespace {

// The file that the name means in FLPN: the one there in another letter case if any, so that
// a save replaces it and a load finds it, as on Windows. A pattern means no other file.
std::string PlanPath(const std::string& flpnDir, const std::string& fileName) {
    // FindFiles would take a star or question mark as a pattern and could return a different file,
    // so such a name is used as it stands.
    if (fileName.find_first_of("*?") != std::string::npos) return JoinPath(flpnDir, fileName);
    std::vector<std::string> found = FindFiles(JoinPath(flpnDir, fileName));
    // With no match the name is that of a new file. With several, such as "a.vrt" beside "A.VRT"
    // where case matters, the spelling given is used.
    return JoinPath(flpnDir, found.size() == 1 ? found.front() : fileName);
}

}  // namespace

bool SavePlan(const std::string& flpnDir, const std::string& fileName, const clsWaypoint& plan) {
    if (!CheckPlan(plan).empty()) return false;
    if (!IsPlainFileName(fileName)) return false;
    // A number that does not fit also ends in false here. To tell the user the cause, the caller
    // has to ask CheckPlan and PlanFileMisfit itself.
    return WritePlanFile(plan, PlanPath(flpnDir, fileName));
}

int LoadPlan(const std::string& flpnDir, const std::string& fileName, clsWaypoint& plan,
             const AircraftProfile& profile, ProcedureLegCounts& counts,
             const AircraftState& aircraft, PagedList& waypointPages) {
    if (Trim(fileName).empty() || !IsPlainFileName(fileName)) return kLoadNotFound;
    std::string path = PlanPath(flpnDir, fileName);
    // Tested before the read so that a missing file gives kLoadNotFound, and one that exists but
    // cannot be opened gives kLoadCannotOpen.
    if (!FileExists(path)) return kLoadNotFound;
    int result = ReadPlanFile(path, plan, profile, counts, aircraft);
    if (result == kLoadOk) ShowFirstWaypointPage(waypointPages, plan.wptCount);
    return result;
}

bool ListPlanFiles(const std::string& flpnDir, const std::string& extension, PagedList& files) {
    files.items.clear();
    std::string pattern = "*." + extension;
    if (!IsPlainFileName(pattern)) return false;
    // Each name found is tested again, with the name check that LoadPlan applies, so the list does
    // not offer a name that LoadPlan would refuse.
    for (const std::string& name : FindFiles(JoinPath(flpnDir, pattern)))
        if (IsPlainFileName(name) && HasExtension(name, extension)) files.items.push_back(name);
    if (files.items.empty()) return false;
    SortAndPage(files, kFilesPerPage);
    return true;
}

}  // namespace volmira
