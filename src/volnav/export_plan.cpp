#include "volnav/export_plan.h"

#include <cerrno>
#include <filesystem>

#include "flightplan/plan_file.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "volnav/file_problems.h"
#include "volnav/plan_builder.h"

namespace volmira::volnav {

namespace fs = std::filesystem;

namespace {

// The plan's 8-bit text as XML character data in UTF-8 (bytes above 127 taken as Latin-1).
std::string XmlText(const std::string& s) {
    std::string out;
    for (char ch : s) {
        // Where char is signed, bytes above 127 are negative and would pass the test for control
        // characters below.
        unsigned char c = static_cast<unsigned char>(ch);
        // Markup characters are escaped and control characters become blanks, since XML 1.0
        // forbids most of them. A Latin-1 byte becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c < 0x20)
            out += ' ';
        else if (c < 0x80)
            out += ch;
        else
            out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The value goes in as it is, so text from the plan has to come through XmlText first.
std::string Property(const std::string& indent, const char* name, const char* type,
                     const std::string& value) {
    return Format("%s<%s type=\"%s\">%s</%s>", indent, name, type, value, name);
}

// One end of the flight: the airport, its runway, and under names of Volmira's own the airport's
// name (for one that a database does not have) and the name of its procedure when its legs are
// in the plan (FlightGear would add the legs of a procedure named in sid or star itself).
void End(std::vector<std::string>& lines, const char* element, const std::string& ident,
         const std::string& name, const std::string& runway, const char* procedureKey,
         const std::string& procedure) {
    lines.push_back(Format("  <%s>", element));
    lines.push_back(Property("    ", "airport", "string", XmlText(Trim(ident))));
    if (!Trim(runway).empty())
        lines.push_back(Property("    ", "runway", "string", XmlText(Trim(runway))));
    if (!Trim(name).empty())
        lines.push_back(Property("    ", "volmira-name", "string", XmlText(Trim(name))));
    if (!Trim(procedure).empty())
        lines.push_back(Property("    ", procedureKey, "string", XmlText(Trim(procedure))));
    lines.push_back(Format("  </%s>", element));
}

// The comparison is exact, so a kind padded with blanks must be trimmed by the caller.
bool IsRadioNavaid(const std::string& kind) {
    return kind == "VOR" || kind == "DMV" || kind == "NDB" || kind == "DMN";
}

// Whether the name holds the whole identifier that the five characters were cut from, as
// convert-plan shortens it (its first five characters without blanks, its last five, a mix of
// both, or a head and a number): RW27+ of RW27+3, LacDA of LacDAnnecy, 1POI1 of L1 POI1.
bool CutFrom(const std::string& ident, const std::string& name) {
    const size_t width = static_cast<size_t>(nav::kIdent.width);
    std::string s;
    for (char c : name)
        if (c != ' ' && c != '\t') s += c;
    if (s.size() <= width || ident.empty() || ident.size() > width) return false;
    if (ident == s.substr(0, width) || ident == s.substr(s.size() - width)) return true;
    for (size_t k = 1; k < width; ++k)
        if (ident == s.substr(0, k) + s.substr(s.size() - (width - k))) return true;
    size_t digits = ident.find_last_not_of("0123456789") + 1;
    return digits > 0 && digits < ident.size() && ident.compare(0, digits, s, 0, digits) == 0;
}

// The point's place in the route file: the airport as FlightGear writes it, its runway (with the
// position, which FlightGear does not read and convert-plan does) or, without a runway, the
// airport as a navaid at its place.
void AirportPoint(std::vector<std::string>& lines, int n, bool departure, const std::string& ident,
                  const std::string& runway, double lat, double lon) {
    lines.push_back(n == 0 ? std::string("    <wp>") : Format("    <wp n=\"%d\">", n));
    const bool withRunway = !Trim(runway).empty();
    lines.push_back(Property("      ", "type", "string", withRunway ? "runway" : "navaid"));
    lines.push_back(Property(
        "      ", departure ? "departure" : (withRunway ? "approach" : "arrival"), "bool", "true"));
    lines.push_back(
        Property("      ", "ident", "string", XmlText(Trim(withRunway ? runway : ident))));
    if (withRunway) lines.push_back(Property("      ", "icao", "string", XmlText(Trim(ident))));
    lines.push_back(Property("      ", "lon", "double", FormatFixedNoNegativeZero("%.6f", lon)));
    lines.push_back(Property("      ", "lat", "double", FormatFixedNoNegativeZero("%.6f", lat)));
    lines.push_back("    </wp>");
}

}  // namespace

std::vector<std::string> FlightGearRouteLines(const clsWaypoint& p) {
    std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "",
                                      "<PropertyList>", Property("  ", "version", "int", "2")};
    bool sidLegs = false, starLegs = false;
    for (int i = 0; i < p.wptCount; ++i)
        sidLegs = sidLegs || p.wptSegment[i] == "SID",
        starLegs = starLegs || p.wptSegment[i] == "STA";
    End(lines, "departure", p.depIdent, p.depName, p.depRunway, "volmira-sid",
        sidLegs ? p.sidName : "");
    End(lines, "destination", p.arrIdent, p.arrName, p.arrRunway, "volmira-star",
        starLegs ? p.starName : "");
    if (p.cruiseAltitude > 0) {
        lines.push_back("  <cruise>");
        lines.push_back(Property("    ", "altitude-ft", "int", Format("%d", p.cruiseAltitude)));
        lines.push_back("  </cruise>");
    }
    lines.push_back("  <route>");
    AirportPoint(lines, 0, true, p.depIdent, p.depRunway, p.depLat, p.depLon);
    for (int i = 0; i < p.wptCount; ++i) {
        lines.push_back(Format("    <wp n=\"%d\">", i + 1));
        // A radio navaid is FlightGear's navaid of that identifier; any other point stands where
        // the plan has it (FlightGear would take a fix of its name from anywhere).
        lines.push_back(Property("      ", "type", "string",
                                 IsRadioNavaid(TrimRight(p.wptKind[i])) ? "navaid" : "basic"));
        // The legs of the SID and STAR carry FlightGear's marks of them.
        if (p.wptSegment[i] == "SID")
            lines.push_back(Property("      ", "departure", "bool", "true"));
        else if (p.wptSegment[i] == "STA")
            lines.push_back(Property("      ", "arrival", "bool", "true"));
        const std::string ident = Trim(p.wptIdent[i]), name = Trim(p.wptName[i]);
        lines.push_back(
            Property("      ", "ident", "string", XmlText(CutFrom(ident, name) ? name : ident)));
        lines.push_back(
            Property("      ", "lon", "double", FormatFixedNoNegativeZero("%.6f", p.wptLon[i])));
        lines.push_back(
            Property("      ", "lat", "double", FormatFixedNoNegativeZero("%.6f", p.wptLat[i])));
        if (p.wptAltitude[i] >= 0) {
            lines.push_back(Property("      ", "alt-restrict", "string", "at"));
            lines.push_back(Property("      ", "altitude-ft", "double",
                                     Format("%d", Truncate(p.wptAltitude[i]))));
        }
        lines.push_back("    </wp>");
    }
    AirportPoint(lines, p.wptCount + 1, false, p.arrIdent, p.arrRunway, p.arrLat, p.arrLon);
    lines.push_back("  </route>");
    lines.push_back("</PropertyList>");
    return lines;
}

int ExportPlan(const ExportPlanOptions& o, const Console& c) {
    // Read as Volmira's LOAD reads it; the profile of the program folder fills what an older
    // file leaves out.
    fs::path in(o.planFile);
    Settings settings((in.parent_path().parent_path() / "Volmira.ini").string());
    clsWaypoint plan;
    ProcedureLegCounts counts;
    int result = kLoadCannotOpen;
    try {
        if (FileExists(o.planFile))
            result = ReadPlanFile(o.planFile, plan, ReadAircraftProfile(settings), counts,
                                  AircraftState{});
    } catch (const ConversionError& e) {
        c.line("volnav: " + settings.Path() + ": " + e.what());
        return 2;
    }
    if (result != kLoadOk) {
        if (result > kLoadBadLine)
            c.line(Format("volnav: %s line %d: a number that LOAD cannot read", o.planFile,
                          result - kLoadBadLine));
        else
            c.line("volnav: cannot read " + o.planFile);
        c.line("volnav: nothing written");
        return 2;
    }
    errno = 0;
    if (!WriteTextFileReplacing(o.flightGearFile, FlightGearRouteLines(plan))) {
        c.line("volnav: cannot write " + o.flightGearFile + ": " +
               WriteProblem(o.flightGearFile, errno));
        return 3;
    }
    c.line(Format("%s: %s %s to %s %s, %s (FlightGear route)", o.flightGearFile,
                  TrimRight(plan.depIdent), TrimRight(plan.depRunway), TrimRight(plan.arrIdent),
                  TrimRight(plan.arrRunway), Count(plan.wptCount, "waypoint")));
    return 0;
}

}  // namespace volmira::volnav
