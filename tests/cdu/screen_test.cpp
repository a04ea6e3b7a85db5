// The scratchpad rules of the keys and the number entries of the pages.
#include <gtest/gtest.h>

#include "cdu/screen.h"
#include "cdu_fixture.h"

using namespace volmira;

namespace {

// One key press: before and after are the scratchpad text on either side of it. The page matters
// because DEL and CLR on an empty scratchpad act differently from page to page.
struct KeyCase {
    const char* name;
    int page;
    const char* before;
    const char* key;
    const char* after;
};

// DEL and CLR edit the text that is there; on an empty scratchpad they write a command word on
// some pages and do nothing on others. That word is ordinary text afterwards, so DEL turns DELETE
// into DELET. Letters stop at 32 characters, while a sign still goes in as the 33rd.
const KeyCase kKeyCases[] = {
    {"DEL removes the last character", kPageMenu, "AB", "DEL", "A"},
    {"DEL on empty, WPT", kPageWpt, "", "DEL", "DELETE"},
    {"DEL on DELETE", kPageWpt, "DELETE", "DEL", "DELET"},
    {"DEL on empty, MENU", kPageMenu, "", "DEL", ""},
    {"DEL on empty, AIRCRAFT", kPageAircraft, "", "DEL", ""},
    {"CLR empties", kPageMenu, "ABC", "CLR", ""},
    {"CLR empties CLEAR", kPageAircraft, "CLEAR", "CLR", ""},
    {"CLR on empty, AIRCRAFT", kPageAircraft, "", "CLR", "CLEAR"},
    {"CLR on empty, DEP/ARR", kPageDepArr, "", "CLR", "CLEAR"},
    {"CLR on empty, WPT", kPageWpt, "", "CLR", "CLEAR"},
    {"CLR on empty, MENU", kPageMenu, "", "CLR", ""},
    {"CLR on empty, PROG", kPageProg, "", "CLR", ""},
    {"+-, empty", kPageMenu, "", "PLUS-MINUS", "+"},
    {"+- on +", kPageMenu, "12+", "PLUS-MINUS", "12-"},
    {"+- on -", kPageMenu, "-", "PLUS-MINUS", "+"},
    {"+- after letters", kPageMenu, "FL", "PLUS-MINUS", "FL+"},
    {"a letter", kPageMenu, "FL", "3", "FL3"},
    {"a blank", kPageMenu, "A", " ", "A "},
    {"31 characters take one more", kPageMenu, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "5",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
    {"32 characters take no letter", kPageMenu, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "A",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
    {"32 characters take +-", kPageMenu, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "PLUS-MINUS",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345+"},
    {"32 characters take a typed -", kPageMenu, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "-",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-"},
    {"a typed + appends", kPageMenu, "1+", "+", "1++"},
};

TEST(EditScratchpad, KeysByPage) {
    for (const KeyCase& c : kKeyCases) {
        std::string s = c.before;
        // EditScratchpad changes the string in place, so each row starts from a fresh copy of its
        // before text.
        EditScratchpad(s, c.page, c.key);
        EXPECT_EQ(s, c.after) << c.name;
    }
}

// A key that leaves the scratchpad as it was must still rewrite row 13, or the message and its
// error flag would outlive the key press.
TEST(EnterKey, ReplacesAMessageAlsoWhenNothingChanges) {
    test::CduCore t;
    RejectEntry(t.core);
    ASSERT_EQ(t.Row(13), "INVALID ENTRY");
    ASSERT_TRUE(t.core.screen.rowIsError);
    EnterKey(t.core, "CLR");  // MENU: an empty scratchpad stays empty
    EXPECT_EQ(t.Row(13), "");
    EXPECT_FALSE(t.core.screen.rowIsError);
}

TEST(DigitsValue, OnlyDigitsWithinThirtyTwoBits) {
    // 2147483647 is the largest signed 32-bit value, so one more is refused and not wrapped. A
    // minus or a leading blank is refused as well, while leading zeros pass.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},   {"2147483647", true}, {"2147483648", false}, {"99999999999", false},
        {"", false},   {"12A", false},       {"-5", false},         {" 5", false},
        {"007", true},
    };
    for (const auto& [text, ok] : cases) {
        int32_t v = -1;
        EXPECT_EQ(DigitsValue(text, v), ok) << text;
    }
}

}  // namespace
