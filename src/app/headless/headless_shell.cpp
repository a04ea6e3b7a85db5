/*
 * Turns a message box into one line of text and an immediate call of its continuation, so an Ask
 * made there nests inside this one.
 */
#include "app/headless/headless_shell.h"

namespace volmira {

void HeadlessShell::Ask(const Question& q, Answer then) {
    if (onMessage)
        onMessage(q.kind == MessageKind::Error ? "error: " + q.text
                                               : "message: " + q.caption + ": " + q.text);
    const bool question = q.kind == MessageKind::Question;
    if (then) then(question && !questionAnswer ? q.escapeButton : q.returnButton);
}

}  // namespace volmira
