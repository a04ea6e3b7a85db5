// The one place where an error that ends an event handler or a timer tick is caught: the rest
// of the handler is abandoned, the shell shows the message in its standard error box, and the
// program goes on with the next event.
#pragma once

#include <exception>
#include <string>

#include "app/core.h"

namespace volmira {

// Runs the handler; false when an error ended it (the shell has shown it).
template <typename Handler>
bool RunHandler(Core& core, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        core.shell.ShowError(e.what());
    } catch (...) {
        core.shell.ShowError("Unknown error");
    }
    return false;
}

}  // namespace volmira
