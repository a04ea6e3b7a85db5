// The instruments' layout that every shell shares: the control under a point, a picture fitted
// to a window and the window's points mapped back, places kept on the screens; and the pop-up
// menu and the message box that Volmira draws where the platform has none.
#include <gtest/gtest.h>

#include <vector>

#include "display/instrument_layout.h"
#include "display/menu_view.h"
#include "display/menus.h"
#include "display/question_box.h"
#include "display/ui_font.h"

using namespace volmira;

namespace {

TEST(InstrumentLayout, TheControlUnderAPoint) {
    // The L1 row takes its point from the key table, so it stays right when the key is moved
    // there.
    const CduKeyInfo& l1 = KeyInfo(kKeyL1);
    struct Row {
        const char* what;
        PanelId panel;
        int x, y;
        ControlKind kind;
        // The corner of the control that was found, not the point asked for: (195, 178) still
        // answers the screen's corner (28, 14). The imgActive rows fix its far edge, with 200, 208
        // inside and 201, 209 already on the body.
        int left, top;
    } rows[] = {
        {"the body's corner", PanelId::Fms, 0, 0, ControlKind::FmsBody, 0, 0},
        {"the screen's first pixel", PanelId::Fms, 28, 14, ControlKind::FmsScreen, 28, 14},
        {"the screen's last pixel", PanelId::Fms, 195, 178, ControlKind::FmsScreen, 28, 14},
        {"imgActive", PanelId::Fms, 200, 208, ControlKind::FmsActive, 184, 192},
        {"beside imgActive", PanelId::Fms, 201, 209, ControlKind::FmsBody, 0, 0},
        {"L1", PanelId::Fms, l1.x, l1.y, ControlKind::FmsKey, l1.x, l1.y},
        {"the ND", PanelId::Nd, 5, 5, ControlKind::NdPicture, 0, 0},
        {"the small screen", PanelId::Cdu, 5, 5, ControlKind::SmallScreen, 0, 0},
    };
    for (const Row& r : rows) {
        const Control c = ControlAt(r.panel, r.x, r.y);
        EXPECT_EQ(c.kind, r.kind) << r.what;
        EXPECT_EQ(c.left, r.left) << r.what;
        EXPECT_EQ(c.top, r.top) << r.what;
    }
    // The rows compare kind and corner but not which key was hit, so that is checked here.
    EXPECT_EQ(ControlAt(PanelId::Fms, l1.x, l1.y).key, kKeyL1);
}

TEST(InstrumentLayout, APictureFitsItsWindowAndPointsMapBack) {
    struct Row {
        const char* what;
        int windowW, windowH;
        double scale;
        // Right and bottom lie one past the last pixel. In the 410 by 424 window the doubled
        // picture is 406 by 422, which leaves 4 and 2 pixels over: it starts at (2, 1) and ends at
        // (408, 423).
        Rect shown;
        Point window, picture;
    } rows[] = {
        {"its own size", 203, 211, 1, {0, 0, 203, 211}, {202, 210}, {202, 210}},
        {"twice as large", 406, 422, 2, {0, 0, 406, 422}, {13, 13}, {6, 6}},
        // A few pixels more than a whole multiple shows the whole multiple, centred.
        {"a little over twice", 410, 424, 2, {2, 1, 408, 423}, {2, 1}, {0, 0}},
        {"wider: black at the sides", 800, 422, 2, {197, 0, 603, 422}, {197, 421}, {0, 210}},
        {"smaller than the picture",
         101,
         105,
         101.0 / 203,
         {0, 0, 101, 105},
         {100, 104},
         {201, 209}},
    };
    for (const Row& r : rows) {
        // The tighter side decides the scale: 800 / 203 is nearly 4, but 422 / 211 is 2, so the
        // picture is 406 wide with (800 - 406) / 2 = 197 black pixels on the left.
        const PanelView v = FitPicture(203, 211, r.windowW, r.windowH);
        EXPECT_DOUBLE_EQ(v.scale, r.scale) << r.what;
        EXPECT_EQ(v.shown.left, r.shown.left) << r.what;
        EXPECT_EQ(v.shown.top, r.shown.top) << r.what;
        EXPECT_EQ(v.shown.right, r.shown.right) << r.what;
        EXPECT_EQ(v.shown.bottom, r.shown.bottom) << r.what;
        // Mapping back takes off the shown corner, divides by the scale and drops the fraction:
        // (197, 421) at scale 2 becomes (0, 210.5) and so (0, 210).
        const Point p = v.ToPicture(r.window.x, r.window.y);
        EXPECT_EQ(p.x, r.picture.x) << r.what;
        EXPECT_EQ(p.y, r.picture.y) << r.what;
    }
}

TEST(InstrumentLayout, PlacesOffEveryScreenComeOntoTheNearest) {
    const std::vector<Rect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    struct Row {
        const char* what;
        Rect window;
        // The place expected for the window's top left corner; the size is not changed. A window
        // 224 wide at x -100 still shows 124 pixels and stays, while at -200 it shows 24 and is
        // moved to 0.
        Point at;
    } rows[] = {
        {"on the first screen", {100, 100, 324, 470}, {100, 100}},
        {"across both", {1800, 100, 2024, 470}, {1800, 100}},
        {"half off the left edge: still held", {-100, 50, 124, 420}, {-100, 50}},
        {"a few pixels on the screen", {-200, 50, 24, 420}, {0, 50}},
        {"far off to the left (a 16-bit wrap)", {-100000, 40, -99776, 410}, {0, 40}},
        {"below the second screen", {3000, 2000, 3203, 2211}, {2997, 813}},
        {"right of everything", {70000, 90000, 70203, 90211}, {2997, 813}},
        {"above the first, larger than nothing", {300, -5000, 524, -4630}, {300, 0}},
    };
    for (const Row& r : rows) {
        // A window beyond the far corner is pulled back until it just fits: on the second screen
        // 3200 - 203 = 2997 and 1024 - 211 = 813.
        const Point p = PlaceOnScreens(r.window, screens);
        EXPECT_EQ(p.x, r.at.x) << r.what;
        EXPECT_EQ(p.y, r.at.y) << r.what;
    }
    EXPECT_EQ(PlaceOnScreens({-5000, 0, -4800, 100}, {}).x, -5000) << "no screens: it stays";
}

// --- The pop-up menu and the box ------------------------------------------------------------

TEST(MenuView, ItemsAreChosenWithTheKeysTheirLetterOrARelease) {
    const Font font;
    const BitmapUiFont face(font);
    Menu model = MakeFmsMenu();
    // Hidden before the views are made, so that the keys have an invisible item and its separators
    // to step over.
    model.Find("mnuUndock")->visible = false;
    {
        // Each block starts a new view, in which no item is selected yet: Down then goes to the
        // first item and Up to the last.
        MenuView m(model, face);
        m.Key(PopupKey::Down);  // the first item
        m.Key(PopupKey::Down);  // over the separator(s) of the hidden item: MAP
        m.Key(PopupKey::Return);
        EXPECT_TRUE(m.Closed());
        EXPECT_EQ(m.Chosen(), "mnuFMSMap");
    }
    {
        MenuView m(model, face);
        m.Key(PopupKey::Up);  // round to the last: Exit Volmira
        m.Key(PopupKey::Return);
        EXPECT_EQ(m.Chosen(), "mnuFMSExit");
    }
    {
        MenuView m(model, face);
        // A letter chooses its item at once, without Return; it is the one after the & in the
        // caption.
        m.Key(PopupKey::Letter, 'H');  // "&Hide FMS"
        EXPECT_EQ(m.Chosen(), "mnuFMSHide");
    }
    {
        MenuView m(model, face);
        // A release chooses without a press in the menu before it. Six pixels up from the bottom
        // edge is still within the last item.
        m.Released(m.Width() / 2, m.Height() - 6);  // the last row
        EXPECT_EQ(m.Chosen(), "mnuFMSExit");
    }
    {
        MenuView m(model, face);
        m.Key(PopupKey::Escape);
        EXPECT_TRUE(m.Closed());
        // Closed is also true after a choice, so the empty name is what tells a cancelled menu
        // apart.
        EXPECT_EQ(m.Chosen(), "");
    }
}

TEST(QuestionView, TheButtonsAreChosenWithReturnEscapeTheirLetterOrTheMouse) {
    const Font font;
    const BitmapUiFont face(font);
    const Question q = YesNoQuestion("Quit Volmira", "Do you really want to quit Volmira?");
    struct Row {
        const char* what;
        std::vector<PopupKey> keys;
        char letter;
        // The button's index, 0 for Yes and 1 for No, or -1 while nothing is chosen. Yes has the
        // focus at first, so Return gives 0 and Tab before it gives 1; Escape answers No.
        int chosen;
    } rows[] = {
        {"Return", {PopupKey::Return}, 0, 0},
        {"Escape", {PopupKey::Escape}, 0, 1},
        {"Tab, then Return", {PopupKey::Tab, PopupKey::Return}, 0, 1},
        {"N", {PopupKey::Letter}, 'N', 1},
        {"an arrow alone", {PopupKey::Right}, 0, -1},
    };
    for (const Row& r : rows) {
        QuestionView v(q, face);
        for (PopupKey k : r.keys)
            v.Key(k, r.letter);
        EXPECT_EQ(v.Chosen(), r.chosen) << r.what;
    }
    // The mouse: pressed and released on a button chooses it; released beside it, nothing.
    QuestionView v(q, face);
    const int y = v.Height() - 20;
    int yes = -1;
    for (int x = 0; x < v.Width() && yes < 0; ++x) {
        // A new view for each x, so that a No chosen at one point cannot carry over to the next.
        // The scan stops at the first x that answers Yes.
        QuestionView probe(q, face);
        probe.Pressed(x, y);
        probe.Released(x, y);
        yes = probe.Chosen() == 0 ? x : -1;
    }
    // This has to be an ASSERT: with yes still -1 the press below would miss the button, and the
    // last check would pass without testing anything.
    ASSERT_GE(yes, 0) << "no point of the Yes button on the row of buttons";
    v.Pressed(yes, y);
    // The button counts only if the release is on it as well, so leaving it with the mouse held
    // down cancels the press.
    v.Released(0, 0);
    EXPECT_EQ(v.Chosen(), -1);
}

}  // namespace
