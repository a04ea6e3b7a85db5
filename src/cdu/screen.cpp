/*
 * Keeps the typed scratchpad apart from the rows that are drawn. Keys edit the scratchpad, which
 * is then copied into its row and redrawn; page builders put their rows between BeginPage and
 * EndPage. Messages go straight to the drawing call and are not stored, so the next redraw removes
 * them.
 */
#include "cdu/screen.h"

#include "cdu/cdu_context.h"
#include "display/cdu_render.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {

void ClearRows(CduScreen& screen) {
    for (std::string& row : screen.rows)
        row.clear();
}

// The named keys are tested before the length limit, so deleting and changing the sign still work
// on a full scratchpad.
void EditScratchpad(std::string& s, int page, const std::string& key) {
    if (key == "DEL") {
        if (!s.empty())
            s.pop_back();
        else if (page == kPageWpt)
            s = "DELETE";
    } else if (key == "CLR") {
        if (!s.empty())
            s.clear();
        else if (page == kPageAircraft || page == kPageDepArr || page == kPageWpt)
            s = "CLEAR";
    } else if (key == "+" || key == "-") {
        s += key;  // the sign keys are not held to the length
    } else if (key == "PLUS-MINUS") {
        // Repeated presses turn an empty scratchpad into "+", then "-", then "+" again; after "12"
        // the first press gives "12+".
        if (s.empty())
            s = "+";
        else if (s.back() == '+')
            s.back() = '-';
        else if (s.back() == '-')
            s.back() = '+';
        else
            s += '+';
    } else if (Length(s) < kScratchpadMax) {
        s += key;
    }
}

void EnterKey(CduContext& cdu, const std::string& key) {
    EditScratchpad(cdu.screen.scratchpad, cdu.page.page, key);
    cdu.screen.rows[kScratchpadRow] = cdu.screen.scratchpad;
    DrawCduScreen(cdu.assets, cdu.screen, "", false);
}

void BeginPage(CduContext& cdu) {
    cdu.screen.scratchpad.clear();
    ClearRows(cdu.screen);
}

void EndPage(CduContext& cdu) {
    cdu.screen.rows[kScratchpadRow] = cdu.screen.scratchpad;
    DrawCduScreen(cdu.assets, cdu.screen, "", false);
}

void ShowMessage(CduContext& cdu, const std::string& message, bool error) {
    DrawCduScreen(cdu.assets, cdu.screen, message, error);
}

void RejectEntry(CduContext& cdu) {
    cdu.screen.scratchpad.clear();
    ShowMessage(cdu, "INVALID ENTRY");
}

void ShowStandby(CduContext& cdu) {
    ShowMessage(cdu, "STANDBY", false);
    // The caller goes on with its search in the same handler, so the screen is refreshed here
    // instead of waiting for it to return.
    cdu.host.UpdateScreen();
}

std::string Spread(const std::string& left, const std::string& right) {
    // "WAYPOINT SETUP" (14) and "1/2" (3) leave 33 - 17 = 16 blanks between them.
    return left + Spaces(kCduWidth - Length(left) - Length(right)) + right;
}

std::string PadLeft(const std::string& text, int width) {
    return Spaces(width - Length(text)) + text;
}

std::string ListPosition(int page, int pageCount) {
    return Format("%d", page) + "/" + Format("%d", pageCount);
}

// Signs are refused too, so a value returned is never negative. On false, value keeps what it
// held.
bool DigitsValue(const std::string& text, int32_t& value) {
    if (text.empty() || !IsDigits(text)) return false;
    try {
        value = ToInteger(text);
    } catch (const ConversionError&) {
        return false;  // more digits than a 32-bit integer holds
    }
    return true;
}

}  // namespace volmira
