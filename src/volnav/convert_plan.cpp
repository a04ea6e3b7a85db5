#include "volnav/convert_plan.h"

#include <cerrno>
#include <filesystem>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/file_problems.h"
#include "volnav/plan_builder.h"

namespace volmira::volnav {

namespace fs = std::filesystem;

int ConvertPlan(const ConvertPlanOptions& o, const Console& c) {
    // The plan's name is the file name without .VRT, as Volmira's SAVE page makes it.
    fs::path out(o.outFile);
    std::string fileName = out.filename().string();
    std::string ext = out.extension().string();
    std::string name = out.stem().string();
    if (!EqualsIgnoringCase(ext, ".VRT") || name.empty() || !IsPlanFileName(fileName)) {
        c.line("volnav: the plan file must be named NAME.VRT: " + o.outFile);
        return 1;
    }
    if (Length(name) > kPlanNameWidth) {
        c.line(
            Format("volnav: the plan name %s is longer than %d characters", name, kPlanNameWidth));
        return 1;
    }

    std::string bytes, problem;
    if (!ReadPlanBytes(o.planFile, bytes, problem)) {
        c.line("volnav: cannot read " + o.planFile + ": " + problem);
        return 2;
    }
    auto refuse = [&](const PlanFormatError& e) {
        if (e.Line() > 0)
            c.line(Format("volnav: %s line %d: %s", o.planFile, e.Line(), e.what()));
        else
            c.line("volnav: " + o.planFile + ": " + e.what());
        c.line("volnav: nothing written");
        return 2;
    };
    ImportedPlan imported;
    try {
        imported = ReadPlan(bytes);
    } catch (const PlanFormatError& e) {
        return refuse(e);
    }

    PlanDatabase db;
    if (!o.dataDir.empty()) {
        if (!db.Open(o.dataDir, imported, problem)) {
            c.line("volnav: " + problem);
            return 2;
        }
    }

    // The aircraft profile comes from the Volmira.ini of the program folder (the one that holds
    // FLPN), as when Volmira loads a plan; the plan gives the name and the cruise altitude.
    fs::path programDir = out.parent_path().parent_path();
    Settings settings((programDir / "Volmira.ini").string());
    clsWaypoint plan;
    std::vector<std::string> notes, warnings;
    try {
        ResetPlan(plan, ReadAircraftProfile(settings));
    } catch (const ConversionError& e) {
        c.line("volnav: " + settings.Path() + ": " + e.what());
        return 2;
    }
    try {
        // The procedures the plan names come from the program folder, as on its DEP/ARR page.
        BuildPlan(imported, o.dataDir.empty() ? nullptr : &db, name, plan, notes, warnings,
                  DataDirectory(programDir.string()));
    } catch (const PlanFormatError& e) {
        return refuse(e);
    }

    // What EXEC on the CDU would refuse: the profile is Volmira.ini's.
    if (std::string missing = CheckPlan(plan); !missing.empty())
        warnings.push_back(
            Format("EXEC on the CDU will say %s: the aircraft profile comes from "
                   "%s%s; complete it on the AIRCRAFT page",
                   missing.substr(1), settings.Path(),
                   FileExists(settings.Path()) ? "" : ", which is missing"));
    // Never a file that LOAD would refuse: a value wider than its field is named instead.
    if (std::string misfit = PlanFileMisfit(plan); !misfit.empty()) {
        c.line("volnav: " + o.planFile + ": " + misfit);
        c.line("volnav: nothing written");
        return 2;
    }
    std::error_code ec;
    if (!out.parent_path().empty()) fs::create_directories(out.parent_path(), ec);
    errno = 0;
    if (!WritePlanFile(plan, o.outFile)) {
        c.line("volnav: cannot write " + o.outFile + ": " + WriteProblem(o.outFile, errno));
        return 3;
    }
    c.line(Format("%s: %s %s to %s %s, %s (%s)", o.outFile, TrimRight(plan.depIdent),
                  TrimRight(plan.depRunway), TrimRight(plan.arrIdent), TrimRight(plan.arrRunway),
                  Count(plan.wptCount, "waypoint"), imported.format));
    for (const std::string& n : imported.notes)
        c.line("  " + n);
    for (const std::string& n : notes)
        c.line("  " + n);
    for (const std::string& w : imported.warnings)
        c.line("volnav: warning: " + w);
    for (const std::string& w : warnings)
        c.line("volnav: warning: " + w);
    return 0;
}

}  // namespace volmira::volnav
