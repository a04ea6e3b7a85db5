// The CDU screen model: clearing the rows, the scratchpad rules of the keys, and the helpers
// every page uses to build its rows and to show a message in the scratchpad row.
#pragma once

#include <string>

#include "cdu/cdu_state.h"

namespace volmira {

struct CduContext;

// Sets the 14 rows to the empty text; the scratchpad and the mini rows are left alone.
void ClearRows(CduScreen& screen);

// The scratchpad after the key on the given page: "DEL", "CLR", "PLUS-MINUS", "+", "-", or
// one character (appended while fewer than 32 are typed). DEL on an empty scratchpad gives
// "DELETE" on WPT; CLR on an empty one gives "CLEAR" on AIRCRAFT, DEP/ARR and WPT.
void EditScratchpad(std::string& scratchpad, int page, const std::string& key);

// A key of the CDU or the PC keyboard: edits the scratchpad, copies it into row 13 and redraws
// the screen without message (a message that stood there goes, also when nothing changed).
void EnterKey(CduContext& cdu, const std::string& key);

// The start and end of every page build: the scratchpad emptied and the rows cleared; row 13
// from the scratchpad and the screen drawn without message.
void BeginPage(CduContext& cdu);
void EndPage(CduContext& cdu);

// Row 13 shows the message, drawn in red (error) or green; the scratchpad keeps its text.
void ShowMessage(CduContext& cdu, const std::string& message, bool error = true);
// The usual rejection of an entry: the scratchpad emptied and "INVALID ENTRY" in red.
void RejectEntry(CduContext& cdu);
// "STANDBY" in green, brought on the screen at once, before a database search.
void ShowStandby(CduContext& cdu);

// left, the blanks that fill the row to 33 characters, right.
std::string Spread(const std::string& left, const std::string& right);
// The text with blanks in front up to width characters (a longer text stays whole).
std::string PadLeft(const std::string& text, int width);
// "p/n" of a list's position.
std::string ListPosition(int page, int pageCount);
// The value of a text of digits, or false when it is empty, not all digits or too large for a
// 32-bit integer.
bool DigitsValue(const std::string& text, int32_t& value);

}  // namespace volmira
