/*
 * Builds the navigation text files from one of two data sources, an X-Plane folder or the
 * OurAirports CSV files. Either path reads its inputs into SourceData, converts them into the line
 * lists of a Database, writes those lists and then prints a summary of what was written, left out
 * or skipped. Writing starts only after every input of the chosen source has been read, so an
 * input that is missing or cannot be read leaves existing output files untouched. The result is 0
 * on success, 2 for an input problem and 3 for an output problem.
 */
#include "volnav/build_db.h"

#include <cerrno>
#include <filesystem>

#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/station_declinations.h"
#include "volnav/database_builder.h"
#include "volnav/file_problems.h"
#include "volnav/line_reader.h"
#include "volnav/ourairports.h"
#include "volnav/xplane_apt.h"
#include "volnav/xplane_fix.h"
#include "volnav/xplane_nav.h"

namespace volmira::volnav {

namespace {

constexpr const char* kNavDeclFile = kStationDeclinationFileName;

// Inputs of this size or more get a progress line.
constexpr uint64_t kLongFile = 4u << 20;

// An input file being read, with its progress shown while it is long.
class Reading {
  public:
    // The console is kept by reference and must outlive this object.
    Reading(const Console& console, std::string label)
        : console_(console), label_(std::move(label)) {}
    bool Open(const std::string& path) { return file_.Open(path); }
    LineReader& Lines() { return file_.Lines(); }
    // Returns an empty callback for files under 4 MiB or when the console has no progress
    // function. Otherwise the callback captures this object and must not be called after it is
    // gone.
    ProgressTick Tick() {
        if (file_.Size() < kLongFile || !console_.progress) return {};
        return [this] {
            // The fraction is cut to a whole percent and reported only when that changes: 0.421
            // and 0.428 both give 42 and send one line. Starting shown_ at -1 lets 0% through.
            int percent = static_cast<int>(file_.Progress() * 100);
            if (percent != shown_) {
                shown_ = percent;
                console_.progress(Format("reading %s: %d%%", label_, percent));
            }
        };
    }
    // Sends an empty progress text, but only if a percentage was shown, so short files cause no
    // progress output at all.
    void Done() {
        if (shown_ >= 0) console_.progress("");
    }

  private:
    const Console& console_;
    std::string label_;
    InputFile file_;
    int shown_ = -1;
};

void Summarise(const Console& c, const std::string& file, const DataFileLines& d,
               const std::string& what) {
    std::string head =
        Format("%s: %d %s written", file, static_cast<int64_t>(d.lines.size()), what);
    std::string kinds;
    // A kind labelled like the total is skipped, since it would repeat the head line: with what
    // "fixes", a tally entry "fixes" adds nothing, while other labels appear in brackets as "12
    // label, 3 label".
    for (const auto& [label, n] : d.written.Items())
        if (label != what) kinds += (kinds.empty() ? "" : ", ") + Format("%d ", n) + label;
    if (!kinds.empty()) head += " (" + kinds + ")";
    c.line(head);
    if (!d.leftOut.Empty()) c.line("  left out: " + d.leftOut.Text());
    if (!d.notes.Empty()) c.line("  notes: " + d.notes.Text());
}

void SummariseSkipped(const Console& c, const std::string& file, const Tally& skipped,
                      const BadLines& bad) {
    if (!skipped.Empty()) c.line("  " + file + " records not used: " + skipped.Text());
    if (bad.count > 0) c.line("  " + file + ": " + bad.Text());
}

// The warning for a file without its closing line; the build goes on with what was read.
void SummariseCutShort(const Console& c, const std::string& file, const SourceData& d) {
    if (!d.cutShort) return;
    if (d.cutShort->lastLineLeftOut)
        c.line(
            Format("  warning: %s is cut short: it ends in line %d, not used as it has no line "
                   "end, without its closing \"99\" line",
                   file, d.cutShort->lastLine));
    else
        c.line(
            Format("  warning: %s is cut short: it ends after line %d without its closing "
                   "\"99\" line",
                   file, d.cutShort->lastLine));
}

bool WriteLines(const Console& c, const std::string& dir, const std::string& name,
                const std::vector<std::string>& lines) {
    std::string path = JoinPath(dir, name);
    // Cleared so that an error left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    if (!WriteTextFileReplacing(path, lines)) {
        c.line("volnav: cannot write " + path + ": " + WriteProblem(path, errno));
        return false;
    }
    return true;
}

bool MakeOutputDir(const Console& c, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir), ec);
    // An existing folder is no error to create_directories, so a repeated build passes here. The
    // second test also refuses a path that exists but is not a folder.
    if (ec || !std::filesystem::is_directory(std::filesystem::path(dir), ec)) {
        c.line("volnav: cannot create the folder " + dir);
        return false;
    }
    return true;
}

// The order of the candidates is their priority: the first that is a regular file wins, and an
// empty string means none was found. The error_code overload makes a path that cannot be examined
// count as absent instead of throwing.
std::string FindInput(const std::string& dir, const std::vector<std::string>& candidates) {
    for (const std::string& rel : candidates) {
        std::string path = JoinPath(dir, rel);
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return path;
    }
    return {};
}

int BuildFromXPlane(const BuildDbOptions& o, const Console& c) {
    struct Input {
        const char* base;
        std::string path;
    } inputs[3] = {{"nav", {}}, {"fix", {}}, {"apt", {}}};
    // All three files are located before the first is read, so a missing apt.dat is reported at
    // once and not after the other two have been parsed.
    for (Input& in : inputs) {
        in.path = FindInput(o.inputDir, XPlaneCandidates(in.base));
        if (in.path.empty()) {
            c.line(Format("volnav: no %s.dat in %s; looked for:", in.base, o.inputDir));
            for (const std::string& rel : XPlaneCandidates(in.base))
                c.line("  " + rel);
            return 2;
        }
    }
    SourceData nav, fix, apt;
    BadLines navBad, fixBad, aptBad;
    int versions[3] = {};
    SourceData* data[3] = {&nav, &fix, &apt};
    BadLines* bad[3] = {&navBad, &fixBad, &aptBad};
    // The index ties inputs, data, bad and versions together and also picks the reader below, so a
    // change to the order of one must be made in all of them.
    for (int i = 0; i < 3; ++i) {
        std::string label = std::string(inputs[i].base) + ".dat";
        Reading r(c, label);
        if (!r.Open(inputs[i].path)) {
            c.line("volnav: cannot open " + inputs[i].path);
            return 2;
        }
        try {
            ProgressTick tick = r.Tick();
            if (i == 0) versions[i] = ReadXPlaneNav(r.Lines(), *data[i], *bad[i], tick);
            if (i == 1) versions[i] = ReadXPlaneFix(r.Lines(), *data[i], *bad[i], tick);
            if (i == 2) versions[i] = ReadXPlaneApt(r.Lines(), *data[i], *bad[i], tick);
        } catch (const InputError& e) {
            // The progress text is ended before the error line is printed; the success path does
            // the same before its own line.
            r.Done();
            c.line("volnav: " + inputs[i].path + ": " + e.what());
            return 2;
        }
        r.Done();
        c.line(Format("read %s (version %d)", inputs[i].path, versions[i]));
    }

    Database db;
    // Runway ends need two sources: the airports come from apt.dat and the localisers from
    // nav.dat. That is why conversion waits until both have been read.
    AddRunwayEnds(apt.airports, nav.localisers, db.apt);
    AddNavaids(nav.stations, db.nav, &db.navDecl);
    AddFixes(fix.fixes, db.fix);

    if (!MakeOutputDir(c, o.outDir)) return 3;
    // The chain stops at the first file that fails, so the later ones are not attempted and no
    // summary is printed.
    if (!WriteLines(c, o.outDir, "apt.txt", db.apt.lines) ||
        !WriteLines(c, o.outDir, "nav.txt", db.nav.lines) ||
        !WriteLines(c, o.outDir, kNavDeclFile, db.navDecl.lines) ||
        !WriteLines(c, o.outDir, "fix.txt", db.fix.lines))
        return 3;
    Summarise(c, "apt.txt", db.apt, "runway ends");
    SummariseSkipped(c, "apt.dat", apt.skipped, aptBad);
    SummariseCutShort(c, "apt.dat", apt);
    Summarise(c, "nav.txt", db.nav, "navaids");
    SummariseSkipped(c, "nav.dat", nav.skipped, navBad);
    SummariseCutShort(c, "nav.dat", nav);
    Summarise(c, kNavDeclFile, db.navDecl, "VOR declinations");
    Summarise(c, "fix.txt", db.fix, "fixes");
    SummariseSkipped(c, "fix.dat", fix.skipped, fixBad);
    SummariseCutShort(c, "fix.dat", fix);
    return 0;
}

int BuildFromOurAirports(const BuildDbOptions& o, const Console& c) {
    SourceData airports, navaids;
    // One reader takes airports.csv and then runways.csv into the same SourceData, so it has to
    // live across both passes of the loop. The navaids get a SourceData of their own, which keeps
    // their skipped records apart in the summary.
    OurAirportsReader airportReader(airports), navaidReader(navaids);
    BadLines bad[3];
    // Runway records get a separate tally so that they are listed under runways.csv and not mixed
    // with those of airports.csv.
    Tally runwaysSkipped;
    const char* names[3] = {"airports.csv", "runways.csv", "navaids.csv"};
    for (int i = 0; i < 3; ++i) {
        std::string path = JoinPath(o.inputDir, names[i]);
        Reading r(c, names[i]);
        if (!r.Open(path)) {
            c.line("volnav: cannot open " + path);
            return 2;
        }
        try {
            if (i == 0) airportReader.Airports(r.Lines(), bad[i]);
            if (i == 1) airportReader.Runways(r.Lines(), bad[i], runwaysSkipped);
            if (i == 2) navaidReader.Navaids(r.Lines(), bad[i]);
        } catch (const InputError& e) {
            c.line("volnav: " + path + ": " + e.what());
            return 2;
        }
        c.line("read " + path);
    }

    Database db;
    // The empty list stands for the localisers, which this source does not supply.
    AddRunwayEnds(airports.airports, {}, db.apt);
    AddNavaids(navaids.stations, db.nav, &db.navDecl);

    if (!MakeOutputDir(c, o.outDir)) return 3;
    if (!WriteLines(c, o.outDir, "apt.txt", db.apt.lines) ||
        !WriteLines(c, o.outDir, "nav.txt", db.nav.lines) ||
        !WriteLines(c, o.outDir, kNavDeclFile, db.navDecl.lines))
        return 3;
    Summarise(c, "apt.txt", db.apt, "runway ends");
    c.line("  no ILS frequencies or courses: OurAirports has no ILS records");
    SummariseSkipped(c, "airports.csv", airports.skipped, bad[0]);
    SummariseSkipped(c, "runways.csv", runwaysSkipped, bad[1]);
    Summarise(c, "nav.txt", db.nav, "navaids");
    SummariseSkipped(c, "navaids.csv", navaids.skipped, bad[2]);
    Summarise(c, kNavDeclFile, db.navDecl, "VOR declinations");
    c.line("fix.txt: not written: OurAirports has no fixes (a fix.txt already in " + o.outDir +
           " is left as it was)");
    return 0;
}

}  // namespace

std::vector<std::string> XPlaneCandidates(const std::string& base) {
    const std::string dat = base + ".dat";
    const std::string earth = "earth_" + base + ".dat";
    const std::string sep(1, kPathSeparator);
    // Joins folders and name with the platform's separator: "Custom Data" and earth_nav.dat become
    // a path of two parts, relative to the input folder.
    auto in = [&](std::initializer_list<const char*> dirs, const std::string& name) {
        std::string p;
        for (const char* d : dirs)
            p += std::string(d) + sep;
        return p + name;
    };
    if (base == "apt") {
        // Files directly in the input folder come before those in subfolders, and a plain file
        // before its .gz twin in the same place. No earth_ name is tried for apt.
        return {dat,
                dat + ".gz",
                in({"Airports"}, dat),
                in({"Airports"}, dat + ".gz"),
                in({"Custom Scenery", "Global Airports", "Earth nav data"}, dat),
                in({"Resources", "default scenery", "default apt dat", "Earth nav data"}, dat)};
    }
    // For "nav" the search runs nav.dat, nav.dat.gz, earth_nav.dat, then the subfolders, with
    // Custom Data ahead of the default data in Resources.
    return {dat,
            dat + ".gz",
            earth,
            in({"Navaids"}, dat),
            in({"Navaids"}, dat + ".gz"),
            in({"Custom Data"}, earth),
            in({"Resources", "default data"}, earth)};
}

int BuildDatabase(const BuildDbOptions& options, const Console& console) {
    // Any source other than XPlane takes the OurAirports path, so a new DataSource value needs its
    // own branch here.
    return options.source == DataSource::XPlane ? BuildFromXPlane(options, console)
                                                : BuildFromOurAirports(options, console);
}

}  // namespace volmira::volnav
