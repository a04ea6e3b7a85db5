#include "app/core.h"

#include "app/glue.h"
#include "navdata/files.h"

namespace volmira {

std::string ProcessValues::DataDir() const {
    return JoinPath(exeDir, "DATA");
}
std::string ProcessValues::PlanDir() const {
    return JoinPath(exeDir, "FLPN");
}

void ProcessValues::SetExeDir(const std::string& dir) {
    exeDir = dir;
    settings.SetPath(JoinPath(dir, "Volmira.ini"));
}

Core::Core(Shell& shellRef)
    : shell(shellRef), cduHost_(MakeCduHost(*this)), cdu_{screen, page,     fmsMenu,  assets,
                                                          active, modified, aircraft, guidance,
                                                          nd,     settings, exeDir,   *cduHost_} {}

Core::~Core() = default;

}  // namespace volmira
