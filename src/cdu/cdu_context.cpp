#include "cdu/cdu_context.h"

#include "navdata/files.h"

namespace volmira {

std::string CduContext::DataDir() const {
    return JoinPath(exeDir, "DATA");
}
std::string CduContext::PlanDir() const {
    return JoinPath(exeDir, "FLPN");
}

}  // namespace volmira
