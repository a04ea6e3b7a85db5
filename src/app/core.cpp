#include "app/core.h"

#include "navdata/files.h"

namespace volmira {

std::string Core::DataDir() const {
    return JoinPath(exeDir, "DATA");
}
std::string Core::PlanDir() const {
    return JoinPath(exeDir, "FLPN");
}

void Core::SetExeDir(const std::string& dir) {
    exeDir = dir;
    settings.SetPath(JoinPath(dir, "Volmira.ini"));
}

}  // namespace volmira
