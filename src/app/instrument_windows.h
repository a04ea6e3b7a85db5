// The two instrument windows as the core sees them: the CDU's state at the FMS window's
// creation, showing and hiding the FMS, undocking it, the pop-up menus, the ND picture's mouse
// press, and the end of the program with the panel positions saved.
//
// Which panel is the FMS: the small progress panel pnlCDU of the ND window while the CDU shows
// the PROG page, pnlFMS on every other page. The FMS hidden and undocked states are the check
// marks of mnuFMSHide and mnuUndock.
#pragma once

#include <string>

#include "cdu/input.h"

namespace volmira {

struct Core;

// The FMS window's creation: the CDU screen and page state as new, the transition altitude from
// FMS/TRANSALT (default 14000), pnlFMS of the size of the CDU body at FMS/FMSX, FMSY.
void CreateFmsWindow(Core& core);

bool FmsHidden(const Core& core);
bool FmsUndocked(const Core& core);

// Hides the FMS when it is shown, shows it when hidden (mnuNDHide, the hot key).
void ShowHideFms(Core& core);
void mnuNDHideClick(Core& core);
// Hides the FMS; nothing when it is hidden already.
void mnuFMSHideClick(Core& core);
// Undocks pnlFMS into a top-level window of its own at FMSX2, FMSY2 (writing the docked place
// to FMSX, FMSY), or docks it back at FMSX, FMSY (writing the undocked place to FMSX2, FMSY2).
void mnuUndockClick(Core& core);

// Ends the program: with ask, only after Yes to "Do you really want to quit Volmira?" (the
// question is asked and the program goes on; the end follows the answer); saves the positions
// of the panels (SavePanelPositions), selects the C locale and terminates the shell's message
// loop.
void QuitProgram(Core& core, bool ask);
// The positions Exit saves: the FMS panel's (the docked or the undocked keys, as it stands), the
// ND panel's (NORMAL or MINI) and the small CDU panel's.
void SavePanelPositions(Core& core);

// A click on an item of mnuND or mnuFMS by its control name. False when no visible item of
// either menu has that name (nothing is done).
bool MenuItemClick(Core& core, const std::string& name);

// A press on the ND picture: with the left button, the click area at the point (LNAV, VNAV,
// WPT and RNG arrows) or, outside them, a drag of the ND panel.
void imgNDMouseDown(Core& core, MouseButton button, int x, int y);
// The cursor over the ND picture: the finger over the click areas.
CduCursor imgNDMouseMove(const Core& core, int x, int y);
// A left press on the CDU body or on the screen of the FMS window drags pnlFMS; on the small
// screen of the ND window it drags pnlCDU.
void imgFMSMouseDown(Core& core, MouseButton button);
void imgCDUMouseDown(Core& core, MouseButton button, bool ndWindow);
// The release on imgActive: the FMS window becomes the active window, so typing reaches it.
void imgActiveMouseUp(Core& core);

}  // namespace volmira
