// volnav build-db: DATA\apt.txt, nav.txt, fix.txt and navdecl.txt (the VORs' declinations) from
// an X-Plane or FlightGear data folder or from OurAirports' CSV files, with a summary of what was
// written and left out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace volmira::volnav {

enum class DataSource { XPlane, OurAirports };

struct BuildDbOptions {
    DataSource source = DataSource::XPlane;
    std::string inputDir;
    std::string outDir;
};

// Where the messages go: the summary lines, and (on a terminal) the progress of long files.
struct Console {
    std::function<void(const std::string&)> line;      // one line of the summary or an error
    std::function<void(const std::string&)> progress;  // replaces the previous progress text
};

// The files of an X-Plane or FlightGear installation, a FlightGear data folder or a folder that
// holds the .dat files themselves; the first of each list that exists is read.
std::vector<std::string> XPlaneCandidates(const std::string& baseName);

// 0 written; 2 an input is missing or cannot be read; 3 an output cannot be written.
int BuildDatabase(const BuildDbOptions& options, const Console& console);

}  // namespace volmira::volnav
