// The page framework of the CDU: the five function pages, the line select keys, the paging
// keys, the EXEC lamp and EXEC itself. The pilot edits the modified plan; EXEC checks it and
// makes it the active plan.
//
// These are event handlers: a number that cannot be converted (from a data or plan file) throws
// ConversionError and abandons the rest of the handler; the caller runs them through RunHandler.
#pragma once

namespace volmira {

struct CduContext;
struct CduPageState;
class clsWaypoint;

// Function keys and PC keys F3..F7, the page items of the CDU menu: page 0 MENU, 1 AIRCRAFT,
// 2 DEP/ARR, 3 WPT, 4 PROG. Builds the page from scratch (first sub-page, empty scratchpad),
// sets the function keys' pictures and the menu check marks; PROG swaps the CDU panel for the
// progress panel of the ND window (unless the FMS is hidden).
void SelectPage(CduContext& cdu, int page);
// Line select key 0..5 = L1..L6, 6..11 = R1..R6, handed to the current page.
void LineSelect(CduContext& cdu, int key);
// PREV PAGE and NEXT PAGE: one page back or on in the list of the current page, no wrap.
void PrevPage(CduContext& cdu);
void NextPage(CduContext& cdu);
// The EXEC lamp, lit while the modified plan holds changes not yet executed.
void ExecLampOn(CduContext& cdu);
void ExecLampOff(CduContext& cdu);
// EXEC: with the lamp lit, checks the modified plan and copies it into the active plan, or
// opens the page of the first missing value with its message in red.
void ExecutePlan(CduContext& cdu);
// The active plan emptied and given the aircraft profile of the settings (EXEC before it builds
// the new one, NEW, a plan loaded), and with it what was worked out along it: the times
// (RestartTimes) and the record of the last passage.
void ResetActivePlan(CduContext& cdu);
// The count of pages of the plan's legs (five a page), the page shown kept within it.
void LimitLegPages(const clsWaypoint& plan, CduPageState& page);

}  // namespace volmira
