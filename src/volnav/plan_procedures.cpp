/*
 * Finds the procedure file that a plan's name stands for and turns its lines into waypoint legs.
 * The folder's listing gives the candidates, the name as written is tried before its shortened
 * form, and the first file that matches decides the outcome, even when it cannot be read. On
 * false, `found` may already hold the path and the legs before a broken one, so it counts only
 * with true.
 */
#include "volnav/plan_procedures.h"

#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/lists.h"
#include "navdata/text.h"
#include "volnav/fields.h"

namespace volmira::volnav {

bool FindNamedProcedure(const std::string& dataDir, const std::string& airport, ProcedureKind kind,
                        const std::string& name, NamedProcedure& found, std::string& problem) {
    const char* folder = kind == ProcedureKind::Sid ? "SID" : "STAR";
    const std::string dir = ProcedureDirectory(dataDir, airport, kind);
    const std::string shown = dir.empty() ? JoinPath(JoinPath(dataDir, folder), airport) : dir;
    PagedList files;
    if (dir.empty() || !ListProcedures(dataDir, airport, kind, files)) {
        problem = "the program folder has no " + std::string(folder) + " of " + airport + " (" +
                  shown + ")";
        return false;
    }
    std::vector<std::string> names = {name};
    // HHOOD4.BTG is tried whole and then as HHOOD4; a name that begins with a dot gets no second
    // form, which would be empty.
    if (size_t dot = name.find('.'); dot != std::string::npos && dot > 0)
        names.push_back(name.substr(0, dot));
    for (const std::string& wanted : names)
        for (const std::string& file : files.items) {
            // Cuts the four characters of ".txt", so SUMMA1.txt is compared as SUMMA1.
            if (!EqualsIgnoringCase(file.substr(0, file.size() - 4), wanted)) continue;
            std::vector<std::string> lines;
            if (!ReadProcedureLegLines(dataDir, airport, kind, file, lines)) {
                problem = JoinPath(dir, file) + " cannot be read";
                return false;
            }
            found = {file, JoinPath(dir, file), {}};
            for (size_t i = 0; i < lines.size(); ++i) {
                try {
                    found.legs.push_back(ProcedureLegFromLine(lines[i], kind));
                } catch (const ConversionError& e) {
                    problem = Format("%s: its leg %d (%s) is broken: %s", found.path, i + 1,
                                     TrimRight(lines[i].substr(0, 5)), e.what());
                    return false;
                }
            }
            return true;
        }
    problem = Format("%s has no %s.txt", shown, name);
    return false;
}

}  // namespace volmira::volnav
