/*
 * Builds the standard message and question boxes and passes them to Shell::Ask, without waiting
 * for an answer.
 */
#include "app/shell.h"

namespace volmira {

void Tell(Shell& shell, MessageKind kind, const std::string& caption, const std::string& text) {
    shell.Ask(MessageNotice(kind, caption, text), {});
}

void ShowError(Shell& shell, const std::string& text) {
    shell.Ask(MessageNotice(MessageKind::Error, "Volmira", text), {});
}

void AskYesNo(Shell& shell, const std::string& caption, const std::string& text,
              std::function<void()> onYes) {
    shell.Ask(YesNoQuestion(caption, text), [onYes = std::move(onYes)](int button) {
        // Button 0 is Yes; an empty onYes is accepted and nothing runs.
        if (button == 0 && onYes) onYes();
    });
}

}  // namespace volmira
