/*
 * On POSIX systems the answer is an empty string in every case.
 */
#include "navdata/arguments.h"

namespace volmira {

std::string ArgumentOutsideCodePage() {
    return {};
}

}  // namespace volmira
