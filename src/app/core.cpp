/*
 * Joins the program's state to its directory, its settings file and the CDU. The Core constructor
 * binds the CDU's context to references into the core itself, so CDU handlers change the same
 * plans and guidance as the rest.
 */
#include "app/core.h"

#include "app/glue.h"
#include "navdata/files.h"

namespace volmira {

std::string ProcessValues::DataDir() const {
    return DataDirectory(exeDir);
}
std::string ProcessValues::PlanDir() const {
    return PlanDirectory(exeDir);
}

void ProcessValues::SetExeDir(const std::string& dir) {
    exeDir = dir;
    settings.SetPath(JoinPath(dir, "Volmira.ini"));
}

// cduHost_ must be declared before cdu_, whose initialiser dereferences it.
Core::Core(Shell& shellRef)
    : shell(shellRef), cduHost_(MakeCduHost(*this)), cdu_{screen,         page,        fmsMenu,
                                                          assets,         active,      modified,
                                                          planExecutions, aircraft,    guidance,
                                                          times,          lastPassage, nd,
                                                          settings,       exeDir,      *cduHost_} {}

void Core::ShowSettingsWarning() {
    // No text means no box.
    if (std::optional<std::string> text = settings.TakeWarning())
        Tell(shell, MessageKind::Warning, "Volmira", *text);
}

Core::~Core() = default;

}  // namespace volmira
