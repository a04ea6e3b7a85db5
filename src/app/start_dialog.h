// The start dialog's flow, the same for every shell: its texts, the size it preselects
// (COMMON/STARTUP), Start (the start-up from the dialog; STARTUP written only once it has
// succeeded), Cancel (the C locale and the end), and the start with the size on the command
// line. volmira.exe shows the dialog as a window of its own (TfrmStart); a shell without one
// asks it as a question (AskStartDialog).
#pragma once

#include <functional>
#include <string>

namespace volmira {

struct Core;

// The dialog's label (the build's version) and the maker's notice, one text a line.
struct StartDialogTexts {
    std::string version;  // "Version 2.5.4"
    std::string product;  // "Flight management for FS6, FS98 and FS2000."
    std::string notice;   // "Free software."
};
StartDialogTexts StartDialogText();

// The first command-line argument: "NORMAL" or "MINI" in any case gives true and the size;
// anything else false (the start dialog asks).
bool SizeArgument(const std::string& argument, bool& mini);
// The command-line start: the start-up without the dialog; when it fails the program ends.
// True when the program runs.
bool StartFromCommandLine(Core& core, bool mini);

// The size the dialog preselects: Mini when COMMON/STARTUP is not 0.
bool StartDialogMini(const Core& core);
// Start with the size chosen: the start-up from the dialog and, only when it succeeded,
// STARTUP := "1" for Mini, "0" for Normal. True when the program runs; false leaves the dialog
// open (the user has seen why).
bool StartFromDialog(Core& core, bool mini);
// Cancel: the C locale, and the end of the program; no setting is written.
void CancelStartDialog(Core& core);

// The dialog as a question: caption "Volmira", the texts and "The size of the navigation
// display:", the buttons Normal, Mini and Cancel with Return on the preselected size and Escape
// on Cancel. After a start that failed it is asked again (after the message that says why);
// started runs once the program runs.
void AskStartDialog(Core& core, std::function<void()> started);

}  // namespace volmira
