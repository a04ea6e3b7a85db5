// volnav: builds Volmira's navigation database from X-Plane, FlightGear or OurAirports data and
// converts flight plans of other planners into Volmira's plan files.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
// True when the stream is a terminal; the Windows runtime spells these functions with a leading
// underscore.
#define VOLNAV_ISATTY(f) _isatty(_fileno(f))
#else
#include <unistd.h>
#define VOLNAV_ISATTY(f) isatty(fileno(f))
#endif

#include "navdata/arguments.h"
#include "volnav/build_db.h"
#include "volnav/convert_plan.h"
#include "volnav/export_plan.h"

using namespace volmira::volnav;

namespace {

// The option names here have to agree with the ones Run compares against.
const char kUsage[] =
    "usage:\n"
    "  volnav build-db --xplane DIR --out DATA\n"
    "      DIR: an X-Plane installation, a FlightGear data folder (FG_ROOT) or a folder with\n"
    "      apt.dat, nav.dat and fix.dat (plain or .gz)\n"
    "  volnav build-db --ourairports DIR --out DATA\n"
    "      DIR: a folder with OurAirports' airports.csv, runways.csv and navaids.csv\n"
    "  volnav convert-plan FILE --out FLPN/NAME.VRT [--db DATA]\n"
    "      FILE: an FS9, FSX or MSFS .PLN, an X-Plane .fms, a FlightGear route (.xml, .fgfp),\n"
    "      a Little Navmap .lnmpln, a Garmin .fpl or a SimBrief OFP (.xml) flight plan\n"
    "  volnav export-plan FLPN/NAME.VRT --flightgear OUT.xml\n"
    "      writes the plan as a FlightGear route manager file\n";

// A request for help passes an empty problem and gets the usage text alone, on stderr and with
// exit status 1, like a mistake in the command line.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "volnav: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 1;
}

// Result lines go to stdout and progress to stderr, so redirecting stdout to a file collects the
// results without the progress text.
Console MakeConsole() {
    Console c;
    c.line = [](const std::string& s) {
        std::fputs(s.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // When stderr goes to a file or pipe, progress stays as Console sets it up: the carriage
    // returns would otherwise pile up there as text.
    if (VOLNAV_ISATTY(stderr)) {
        // The 60 blanks wipe what stood in those columns before, so a short text leaves no tail of
        // a longer one.
        c.progress = [](const std::string& s) {
            // One line, rewritten in place; an empty text clears it.
            std::fprintf(stderr, "\r%-60s\r%s", "", s.c_str());
            std::fflush(stderr);
        };
    }
    return c;
}

// Options of the form "--name value"; positional words go to `words`.
bool ParseOptions(const std::vector<std::string>& args, std::vector<std::string>& names,
                  std::vector<std::string>& values, std::vector<std::string>& words,
                  std::string& problem) {
    // names and values grow together, so one index fits both. After the command is taken off,
    // "a.fms --out b.vrt" gives words {a.fms}, names {--out} and values {b.vrt}.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) {
                problem = args[i] + " needs a value";
                return false;
            }
            names.push_back(args[i]);
            // Steps over the value as well, so it is not read as an option or word, even when it
            // begins with "--".
            values.push_back(args[++i]);
        } else {
            words.push_back(args[i]);
        }
    }
    return true;
}

}  // namespace

int Run(std::vector<std::string> args);

int main(int argc, char** argv) {
    // Comes before the arguments are used, since they hold the file names.
    const std::string outside = volmira::ArgumentOutsideCodePage();
    if (!outside.empty()) {
        std::printf(
            "volnav: %s: the characters shown as <U+...> are not in the Windows character set, "
            "so no file of this name can be read or written; use a name without them\n",
            outside.c_str());
        return 1;
    }
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // The readers' limits keep real and absurd inputs well below this; it is the last guard.
        std::fputs("volnav: out of memory: an input is far larger than navigation data\n", stderr);
        return 2;
    }
}

// The command must be the first argument. Options are split the same way for all commands; each
// branch then checks which names and how many words it takes, and returns the exit status of its
// work.
int Run(std::vector<std::string> args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return Usage("");
    std::string command = args[0];
    args.erase(args.begin());
    std::vector<std::string> names, values, words;
    std::string problem;
    if (!ParseOptions(args, names, values, words, problem)) return Usage(problem);
    // Null when the option was not given. The last one wins: "--out a --out b" gives b. The
    // pointers lead into values, which must not grow any more from here on.
    auto option = [&](const std::string& name) -> const std::string* {
        const std::string* found = nullptr;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) found = &values[i];
        return found;
    };

    if (command == "build-db") {
        // Unknown names are refused before the lookups, so a misspelt option is reported by name
        // instead of being passed over.
        for (const std::string& n : names)
            if (n != "--xplane" && n != "--ourairports" && n != "--out")
                return Usage("build-db does not know " + n);
        if (!words.empty()) return Usage("build-db does not take " + words[0]);
        const std::string* xplane = option("--xplane");
        const std::string* ourairports = option("--ourairports");
        const std::string* out = option("--out");
        // Equal means both are missing or both are given; just one of them passes. The choice of
        // source below relies on this when it dereferences ourairports because xplane is null.
        if ((xplane == nullptr) == (ourairports == nullptr))
            return Usage("build-db needs one of --xplane DIR and --ourairports DIR");
        if (!out) return Usage("build-db needs --out DATA");
        BuildDbOptions o;
        o.source = xplane ? DataSource::XPlane : DataSource::OurAirports;
        o.inputDir = xplane ? *xplane : *ourairports;
        o.outDir = *out;
        return BuildDatabase(o, MakeConsole());
    }
    if (command == "convert-plan") {
        for (const std::string& n : names)
            if (n != "--out" && n != "--db") return Usage("convert-plan does not know " + n);
        if (words.size() != 1) return Usage("convert-plan needs one plan file");
        const std::string* out = option("--out");
        if (!out) return Usage("convert-plan needs --out FLPN/NAME.VRT");
        ConvertPlanOptions o;
        o.planFile = words[0];
        o.outFile = *out;
        // Without --db, dataDir keeps the default of ConvertPlanOptions.
        if (const std::string* db = option("--db")) o.dataDir = *db;
        return ConvertPlan(o, MakeConsole());
    }
    if (command == "export-plan") {
        for (const std::string& n : names)
            if (n != "--flightgear") return Usage("export-plan does not know " + n);
        if (words.size() != 1) return Usage("export-plan needs one plan file");
        const std::string* out = option("--flightgear");
        if (!out) return Usage("export-plan needs --flightgear OUT.xml");
        return ExportPlan({words[0], *out}, MakeConsole());
    }
    // Options are parsed before the command is looked at, so an unknown command ending in an
    // option without its value is told about the option first.
    return Usage("unknown command " + command);
}
