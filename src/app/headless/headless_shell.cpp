/*
 * Turns message and error boxes into lines for onMessage, so that no box waits for a user.
 */
#include "app/headless/headless_shell.h"

namespace volmira {

bool HeadlessShell::ShowMessageBox(MessageKind kind, const std::string& caption,
                                   const std::string& text) {
    if (onMessage) onMessage("message: " + caption + ": " + text);
    // Kinds other than Question count as confirmed.
    return kind == MessageKind::Question ? questionAnswer : true;
}

void HeadlessShell::ShowError(const std::string& text) {
    if (onMessage) onMessage("error: " + text);
}

}  // namespace volmira
