// The mouse rules of the CDU keys and the modifier table of the PC keys.
#include <gtest/gtest.h>

#include "cdu/input.h"
#include "cdu_fixture.h"

using namespace volmira;

namespace {

TEST(KeyFaceHit, TheDiscOfANumberKey) {
    struct Row {
        int y, from, to;  // hit for from <= x <= to; from > to: never
    };
    const Row rows[] = {{-1, 1, 0}, {0, 4, 9},   {1, 3, 10},  {2, 2, 11},  {3, 1, 12}, {4, 0, 13},
                        {9, 0, 13}, {10, 1, 12}, {11, 2, 11}, {12, 3, 10}, {13, 4, 9}, {14, 1, 0}};
    for (const Row& r : rows)
        for (int x = 0; x <= 13; ++x)  // the points of the 14 x 14 picture
            EXPECT_EQ(KeyFaceHit(x, r.y), x >= r.from && x <= r.to) << x << "," << r.y;
}

TEST(CduKeyCursor, FingerArrowAndTheFace) {
    EXPECT_EQ(CduKeyCursor(kKey5, 0, 0), CduCursor::Arrow);
    EXPECT_EQ(CduKeyCursor(kKey5, 7, 7), CduCursor::Finger);
    EXPECT_EQ(CduKeyCursor(kKeyPlusMinus, 13, 13), CduCursor::Arrow);
    EXPECT_EQ(CduKeyCursor(kKeyA, 0, 0), CduCursor::Finger);  // letter keys are square
    EXPECT_EQ(CduKeyCursor(kKeyDummy1, 5, 5), CduCursor::Arrow);
    EXPECT_EQ(CduKeyCursor(kKeyL1, 0, 0), CduCursor::Finger);
}

TEST(CduKeyMouse, RightButtonAndTheCornerOfANumberKeyDoNothing) {
    test::CduCore t;
    KeyPictures& keys = t.core.assets.keys;
    CduKeyMouseDown(t.core, kKeyA, MouseButton::Right, 7, 7);
    EXPECT_FALSE(keys.IsDown(kKeyA));
    CduKeyMouseUp(t.core, kKeyA, MouseButton::Right, 7, 7);
    EXPECT_EQ(t.core.screen.scratchpad, "");

    CduKeyMouseDown(t.core, kKey5, MouseButton::Left, 0, 0);
    EXPECT_FALSE(keys.IsDown(kKey5));
    CduKeyMouseDown(t.core, kKey5, MouseButton::Left, 7, 7);
    EXPECT_TRUE(keys.IsDown(kKey5));
    CduKeyMouseUp(t.core, kKey5, MouseButton::Left, 13, 0);  // beside the face
    EXPECT_TRUE(keys.IsDown(kKey5));
    EXPECT_EQ(t.core.screen.scratchpad, "");
    CduKeyMouseUp(t.core, kKey5, MouseButton::Left, 7, 13);
    EXPECT_FALSE(keys.IsDown(kKey5));
    EXPECT_EQ(t.core.screen.scratchpad, "5");
}

TEST(CduKeyMouse, FunctionKeysPressInTheirOnOrOffPicture) {
    test::CduCore t;
    KeyPictures& keys = t.core.assets.keys;
    CduKeyMouseDown(t.core, kKeyMenu, MouseButton::Left, 1, 1);
    EXPECT_EQ(keys.ShownName(kKeyMenu), "imgMenuOnDown");
    CduKeyMouseDown(t.core, kKeyWpt, MouseButton::Left, 1, 1);
    EXPECT_EQ(keys.ShownName(kKeyWpt), "imgWptOffDown");
    CduKeyMouseUp(t.core, kKeyWpt, MouseButton::Left, 1, 1);
    EXPECT_EQ(keys.ShownName(kKeyWpt), "imgWptOnUp");
    EXPECT_EQ(keys.ShownName(kKeyMenu), "imgMenuOffUp");
    CduKeyMouseDown(t.core, kKeyExec, MouseButton::Left, 1, 1);
    EXPECT_EQ(keys.ShownName(kKeyExec), "imgExecOffDown");
    CduKeyMouseUp(t.core, kKeyExec, MouseButton::Left, 1, 1);
    EXPECT_EQ(keys.ShownName(kKeyExec), "imgExecOffUp");
}

TEST(FormKeyUp, ModifierTable) {
    // F3 with each combination on the MENU page with the plan empty: what the key did shows in
    // the page (L3 saves: "SAVE ERROR", R3 nothing, F3 itself MENU).
    struct Case {
        int key;
        bool shift, ctrl, alt;
        int page;  // the page after the key
        const char* row13;
    };
    const Case cases[] = {
        {kPcF4, false, false, false, kPageAircraft, ""},
        {kPcF4, true, false, false, kPageMenu, ""},  // L4 OPTION
        {kPcF4, false, true, false, kPageMenu, ""},  // R4: nothing
        {kPcF4, false, false, true, kPageMenu, ""},  // Alt: nothing
        {kPcF4, true, true, false, kPageMenu, ""},   // Shift and Ctrl: nothing
        {kPcF7, false, false, false, kPageProg, ""},
        {kPcF7, true, false, false, kPageMenu, ""},
        {kPcF7, false, true, false, kPageMenu, ""},
        {kPcF3, true, false, false, kPageMenu, "SAVE ERROR"},  // L3 SAVE, no waypoints
    };
    for (const Case& c : cases) {
        test::CduCore t;
        std::filesystem::remove(t.dir / "FLPN/KSEAKPDX.VRT");
        FormKeyUp(t.core, c.key, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(t.core.page.page, c.page) << c.key << c.shift << c.ctrl << c.alt;
        EXPECT_EQ(t.Row(13), c.row13) << c.key << c.shift << c.ctrl << c.alt;
    }
    test::CduCore t;
    FormKeyUp(t.core, kPcF4, true, false, false);
    EXPECT_EQ(t.core.page.menuSubPage, kMenuOption);
    FormKeyUp(t.core, kPcF6, false, true, false);  // R6 CANCEL
    EXPECT_EQ(t.core.page.menuSubPage, kMenuMain);
    FormKeyUp(t.core, kPcF2, false, false, false);
    EXPECT_EQ(t.core.nd.mode, kNdPln);
    FormKeyUp(t.core, kPcF1, false, false, true);
    EXPECT_EQ(t.core.nd.mode, kNdPln);
    FormKeyPress(t.core, 'a');
    FormKeyPress(t.core, '*');
    FormKeyPress(t.core, ',');
    FormKeyPress(t.core, '+');
    EXPECT_EQ(t.core.screen.scratchpad, "A+");
    FormKeyUp(t.core, kPcBackspace, true, true, true);
    EXPECT_EQ(t.core.screen.scratchpad, "A");
    FormKeyUp(t.core, kPcHome, false, false, true);
    EXPECT_EQ(t.core.screen.scratchpad, "");
}

}  // namespace
