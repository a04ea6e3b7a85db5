/*
 * Turns a choice of display size into a start-up attempt, from the command line, a dialog window
 * or a question. Both start paths run StartUp inside RunHandler with a result that begins as
 * false, so a start-up cut short by an error counts as failed. The command line then terminates
 * the shell, while the dialog path returns false and lets its caller offer the choice again.
 */
#include "app/start_dialog.h"

#include <clocale>

#include "app/core.h"
#include "app/run_handler.h"
#include "app/startup.h"
#include "navdata/text.h"
#include "navdata/version.h"

namespace volmira {

namespace {
// These are indexes into q.buttons in AskStartDialog; the two orders must change together.
enum StartButton { kNormal = 0, kMini = 1, kCancel = 2 };
}  // namespace

StartDialogTexts StartDialogText() {
    return StartDialogTexts{std::string("Version ") + kVersion,
                            "Flight management for FS6, FS98 and FS2000.", "Free software."};
}

bool SizeArgument(const std::string& argument, bool& mini) {
    const std::string size = Upper(argument);
    if (size != "NORMAL" && size != "MINI") return false;
    mini = size == "MINI";
    return true;
}

bool StartFromCommandLine(Core& core, bool mini) {
    bool started = false;
    RunHandler(core, [&] { started = StartUp(core, mini, false); });
    if (!started) core.shell.Terminate();
    return started;
}

bool StartDialogMini(const Core& core) {
    return core.settings.ReadInteger("COMMON", "STARTUP", 0) != 0;
}

bool StartFromDialog(Core& core, bool mini) {
    bool started = false;
    RunHandler(core, [&] { started = StartUp(core, mini, true); });
    // A separate handler run: an error while writing the setting leaves started true.
    if (started)
        RunHandler(core, [&] { core.settings.WriteString("COMMON", "STARTUP", mini ? "1" : "0"); });
    return started;
}

void CancelStartDialog(Core& core) {
    std::setlocale(LC_ALL, "C");
    core.shell.Terminate();
}

void AskStartDialog(Core& core, std::function<void()> started) {
    const StartDialogTexts t = StartDialogText();
    Question q;
    q.kind = MessageKind::Information;
    q.caption = "Volmira";
    q.text =
        t.version + "\n" + t.product + "\n" + t.notice + "\n\nThe size of the navigation display:";
    q.buttons = {"&Normal", "&Mini", "&Cancel"};
    q.returnButton = StartDialogMini(core) ? kMini : kNormal;
    q.escapeButton = kCancel;
    // started is copied because the answer may come after this function has returned.
    core.shell.Ask(q, [&core, started](int button) {
        if (button == kCancel) {
            CancelStartDialog(core);
        } else if (StartFromDialog(core, button == kMini)) {
            if (started) started();
        } else {
            AskStartDialog(core, started);
        }
    });
}

}  // namespace volmira
