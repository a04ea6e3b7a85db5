/*
 * Gives the window class, caption and registry location under which each version presents itself,
 * as pointers to string literals that stay valid for the whole run.
 */
#include "simstub/stand_in_identity.h"

namespace volmira::stub {

StandInIdentity IdentityOf(StubVersion version) {
    switch (version) {
        case StubVersion::FS6:
            return {"FS6MAIN", "Microsoft Flight Simulator 6.0",
                    "SOFTWARE\\Microsoft\\Games\\Flight Simulator\\6.0", "InstallDir"};
        case StubVersion::FS98:
            return {"FS98MAIN", "Microsoft Flight Simulator 98",
                    "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1", "InstallDir"};
        // Leaves the switch, so the return below also covers a value outside the enum.
        case StubVersion::FS2000:
            break;
    }
    return {"FS98MAIN", "Microsoft Flight Simulator 2000",
            "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0", "path"};
}

}  // namespace volmira::stub
