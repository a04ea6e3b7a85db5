/*
 * Derives both directories from exeDir on each call, so nothing is cached.
 */
#include "cdu/cdu_context.h"

#include "navdata/files.h"

namespace volmira {

std::string CduContext::DataDir() const {
    return DataDirectory(exeDir);
}
std::string CduContext::PlanDir() const {
    return PlanDirectory(exeDir);
}

}  // namespace volmira
