// The one place where an error that ends an event handler or a timer tick is caught: the rest
// of the handler is abandoned, the shell shows the message in its standard error box, and the
// program goes on with the next event. A warning the settings file has for the user (it cannot
// be read) is shown once the handler has ended.
#pragma once

#include <exception>
#include <string>

#include "app/core.h"

namespace volmira {

// Runs the handler; false when an error ended it (the shell has shown it).
template <typename Handler>
bool RunHandler(Core& core, Handler&& handler) {
    bool ran = false;
    try {
        handler();
        ran = true;
    } catch (const std::exception& e) {
        ShowError(core.shell, e.what());
    } catch (...) {
        ShowError(core.shell, "Unknown error");
    }
    core.ShowSettingsWarning();
    return ran;
}

}  // namespace volmira
