#include "volnav/export_plan.h"

#include <filesystem>

#include "flightplan/plan_file.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "volnav/plan_builder.h"
#include "volnav/route_plan.h"

namespace volmira::volnav {

namespace fs = std::filesystem;

namespace {

// The plan's 8-bit text as XML character data in UTF-8 (bytes above 127 taken as Latin-1).
std::string XmlText(const std::string& s) {
    std::string out;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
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

std::string Property(const std::string& indent, const char* name, const char* type,
                     const std::string& value) {
    return Format("%s<%s type=\"%s\">%s</%s>", indent, name, type, value, name);
}

void End(std::vector<std::string>& lines, const char* element, const std::string& ident,
         const std::string& runway) {
    lines.push_back(Format("  <%s>", element));
    lines.push_back(Property("    ", "airport", "string", XmlText(Trim(ident))));
    if (!Trim(runway).empty())
        lines.push_back(Property("    ", "runway", "string", XmlText(Trim(runway))));
    lines.push_back(Format("  </%s>", element));
}

bool IsRadioNavaid(const std::string& kind) {
    return kind == "VOR" || kind == "DMV" || kind == "NDB" || kind == "DMN";
}

}  // namespace

std::vector<std::string> FlightGearRouteLines(const clsWaypoint& p) {
    std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "",
                                      "<PropertyList>", Property("  ", "version", "int", "2")};
    End(lines, "departure", p.depIdent, p.depRunway);
    End(lines, "destination", p.arrIdent, p.arrRunway);
    if (p.cruiseAltitude > 0) {
        lines.push_back("  <cruise>");
        lines.push_back(Property("    ", "altitude-ft", "int", Format("%d", p.cruiseAltitude)));
        lines.push_back("  </cruise>");
    }
    lines.push_back("  <route>");
    for (int i = 0; i < p.wptCount; ++i) {
        lines.push_back(i == 0 ? std::string("    <wp>") : Format("    <wp n=\"%d\">", i));
        // A radio navaid is FlightGear's navaid of that identifier; any other point stands where
        // the plan has it (FlightGear would take a fix of its name from anywhere).
        lines.push_back(Property("      ", "type", "string",
                                 IsRadioNavaid(TrimRight(p.wptKind[i])) ? "navaid" : "basic"));
        lines.push_back(Property("      ", "ident", "string", XmlText(Trim(p.wptIdent[i]))));
        lines.push_back(Property("      ", "lon", "double", Format("%.6f", p.wptLon[i])));
        lines.push_back(Property("      ", "lat", "double", Format("%.6f", p.wptLat[i])));
        if (p.wptAltitude[i] >= 0) {
            lines.push_back(Property("      ", "alt-restrict", "string", "at"));
            lines.push_back(Property("      ", "altitude-ft", "double",
                                     Format("%d", Truncate(p.wptAltitude[i]))));
        }
        lines.push_back("    </wp>");
    }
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
    if (!o.flightGearFile.empty()) {
        if (!WriteTextFileReplacing(o.flightGearFile, FlightGearRouteLines(plan))) {
            c.line("volnav: cannot write " + o.flightGearFile);
            return 3;
        }
        c.line(Format("%s: %s %s to %s %s, %s (FlightGear route)", o.flightGearFile,
                      TrimRight(plan.depIdent), TrimRight(plan.depRunway), TrimRight(plan.arrIdent),
                      TrimRight(plan.arrRunway), Count(plan.wptCount, "waypoint")));
    }
    if (o.route) {
        std::string data = o.dataDir;
        const fs::path beside = in.parent_path().parent_path() / "DATA";
        std::error_code ec;
        if (data.empty() && fs::is_directory(beside, ec)) data = beside.string();
        c.line(RouteString(plan, data));
    }
    return 0;
}

}  // namespace volmira::volnav
