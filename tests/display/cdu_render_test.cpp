// The font, the CDU screens and the CDU colour settings.
#include <gtest/gtest.h>

#include "app/glue.h"
#include "display/cdu_render.h"
#include "display/font.h"
#include "fixture.h"

using namespace volmira;
using namespace volmira::test;

namespace {

constexpr Colour kBg = Rgb(0, 40, 84);

// What one cell of a style must look like: the strip's colour where the mask is black.
void ExpectCell(const Picture& pic, int x, int y, char c, const Picture& mask,
                const Picture& colour, int w, int h) {
    // The strips hold their cells side by side, so cell * w is the left edge of this character's
    // cell in the mask and in the colour strip alike.
    const int cell = CellIndex(c);
    // The last row of the cell is left out because GTextOut does not copy it.
    for (int r = 0; r < h - 1; ++r)
        for (int k = 0; k < w; ++k) {
            const bool glyph = mask.Pixel(cell * w + k, r) == kBlack;
            const Colour want = glyph ? colour.Pixel(cell * w + k, r) : kBg;
            ASSERT_EQ(pic.Pixel(x + k, y + r), want) << c << " at " << k << "," << r;
        }
}

// Built on first use and shared by the tests that just read it. Tests that recolour pictures or
// press keys build their own assets, so that no change leaks into another test.
const DisplayAssets& Assets() {
    static const DisplayAssets a;
    return a;
}

}  // namespace

TEST(GTextOut, DegreeSignAndLowerCase) {
    const Font& f = Assets().font;
    Picture p(60, 12, kBg);
    // Large cells are 6 pixels wide, so from x 3 the characters start at 3, 9 and 15.
    GTextOut(f, p, 3, 1, "12^", kLargeWhite);
    ExpectCell(p, 3, 1, '1', f.MASK3, f.WHITE3, 6, 10);
    ExpectCell(p, 9, 1, '2', f.MASK3, f.WHITE3, 6, 10);
    ExpectCell(p, 15, 1, '^', f.MASK3, f.WHITE3, 6, 10);
    EXPECT_EQ(CellIndex('^'), 41);
    Picture lower(40, 12, kBg), upper(40, 12, kBg);
    GTextOut(f, lower, 0, 0, "abc", kMediumGreen);
    GTextOut(f, upper, 0, 0, "ABC", kMediumGreen);
    EXPECT_EQ(lower, upper);
}

TEST(GTextOut, BlanksAndUnknownCharactersLeaveTheirCellAndAdvance) {
    const Font& f = Assets().font;
    Picture a(40, 10, kBg), b(40, 10, kBg);
    // Medium cells are 5 pixels wide: the star takes x 5 to 9 and must leave the ground there, and
    // B still starts at 10. The # at the end has no counterpart in the other text and must leave
    // no trace.
    GTextOut(f, a, 0, 0, "A*B#", kMediumWhite);
    GTextOut(f, b, 0, 0, "A B", kMediumWhite);
    EXPECT_EQ(a, b);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            EXPECT_EQ(a.Pixel(x, y), kBg);
    ExpectCell(a, 10, 0, 'B', f.MASK2, f.WHITE2, 5, 9);
}

TEST(GTextOut, UnknownStylesDrawSmallGray) {
    const Font& f = Assets().font;
    Picture want(30, 8, kBg);
    GTextOut(f, want, 1, 0, "N45", kSmallGray);
    // These numbers are not styles of the font, and they must still give the same picture as
    // kSmallGray, not a blank one.
    for (int style : {14, 26, 0, 99}) {
        Picture p(30, 8, kBg);
        GTextOut(f, p, 1, 0, "N45", style);
        EXPECT_EQ(p, want) << style;
    }
    ExpectCell(want, 1, 0, 'N', f.MASK1, f.GRAY1, 4, 7);
}

TEST(GTextOut, OverlappingTextsBothStayAndTheEmptyBottomRowIsNotCopied) {
    const Font& f = Assets().font;
    Picture p(20, 12, kBg);
    FillRect(p, {0, 8, 20, 9}, kWhite);  // row 8 = y + h - 1 of a medium text at y 0
    GTextOut(f, p, 0, 0, "I", kMediumGreen);
    // Drawn over the same cell as the I. The minus may colour its own glyph pixels but must not
    // lay down a ground, or no green would be left to count.
    GTextOut(f, p, 0, 0, "-", kMediumRed);
    int green = 0, red = 0;
    for (Colour c : p.Pixels())
        green += c == Rgb(40, 168, 40), red += c == Rgb(255, 64, 64);
    EXPECT_GT(green, 0);
    EXPECT_GT(red, 0);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(p.Pixel(x, 8), kWhite);
    // The first W needs columns 17 to 21 of a picture that ends at 19, and the other three lie
    // wholly outside. Nothing is compared afterwards; the call just has to come back.
    GTextOut(f, p, 17, 0, "WWWW", kMediumGreen);  // cut at the right edge
}

// Every two letters of a size differ in at least two pixels of their mask cells, so that no
// letter reads as another (M, W, H and N of the small size above all).
TEST(Font, EveryTwoLettersOfASizeDifferInTwoPixelsOrMore) {
    const Font& f = Assets().font;
    for (int size : {1, 2, 3}) {
        const Picture& mask = size == 1 ? f.MASK1 : size == 2 ? f.MASK2 : f.MASK3;
        const int w = CellWidth(size), h = CellHeight(size);
        // b starts after a, so a pair is compared once: 26 * 25 / 2 = 325 pairs for a size.
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char b = static_cast<char>(a + 1); b <= 'Z'; ++b) {
                int differ = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        differ += mask.Pixel(CellIndex(a) * w + x, y) !=
                                  mask.Pixel(CellIndex(b) * w + x, y);
                EXPECT_GE(differ, 2) << "size " << size << ": " << a << " and " << b;
            }
    }
}

TEST(CduScreen, RowsLinesAndTheRedScratchpad) {
    TestCore t("screen");
    Core& c = t.core;
    c.screen.rows[0] = "I";
    c.screen.rows[12] = "I";
    c.screen.rows[13] = "I";
    DrawCduScreen(c.assets, c.screen, "", false);
    const Picture& p = c.assets.cdu;
    const Colour green = Rgb(40, 168, 40), red = Rgb(255, 64, 64), line = Rgb(0, 90, 0);
    // The glyph I has its top bar in the first glyph row of the cell: y + 1.
    EXPECT_EQ(p.Pixel(1, 3), green);
    EXPECT_EQ(p.Pixel(1, 143), green);
    EXPECT_EQ(p.Pixel(1, 157), green);
    for (int x : {0, 80, 167}) {
        EXPECT_EQ(p.Pixel(x, 13), line);
        EXPECT_EQ(p.Pixel(x, 153), line);
    }
    DrawCduScreen(c.assets, c.screen, "NOT IN DATA BASE", true);
    EXPECT_EQ(c.screen.rows[13], "NOT IN DATA BASE");
    EXPECT_EQ(c.assets.cdu.Pixel(1, 157), red);  // N of the message
    c.screen.rows[13] = "I";
    DrawCduScreen(c.assets, c.screen, "", false);
    EXPECT_EQ(c.assets.cdu.Pixel(1, 157), green);
    EXPECT_EQ(c.assets.cdu.Pixel(2, 157), green);
}

TEST(CduColours, SampledReplacement) {
    Picture p(3, 1, Rgb(1, 1, 1));
    p.SetPixel(1, 0, Rgb(2, 2, 2));
    // The point names a colour, not a single pixel: (2, 0) holds 1,1,1, so the equal pixel at x 0
    // changes with it, and the 2,2,2 between them stays.
    ReplaceSampledColour(p, {2, 0}, Rgb(9, 9, 9));
    EXPECT_EQ(p.Pixel(0, 0), Rgb(9, 9, 9));
    EXPECT_EQ(p.Pixel(1, 0), Rgb(2, 2, 2));
    EXPECT_EQ(p.Pixel(2, 0), Rgb(9, 9, 9));
}

TEST(CduColours, ColourTexts) {
    // The hex digits run blue, green, red: 90 BD E1 is blue 144, green 189 and red 225. Short text
    // counts from the right, so FF alone is red 255.
    EXPECT_EQ(ParseColourText("90BDE1"), Rgb(225, 189, 144));
    EXPECT_EQ(ParseColourText("90bde1"), Rgb(225, 189, 144));
    EXPECT_EQ(ParseColourText("0000FF"), Rgb(255, 0, 0));
    EXPECT_EQ(ParseColourText("FF"), Rgb(255, 0, 0));
    EXPECT_EQ(ParseColourText("542800"), Rgb(0, 40, 84));
    EXPECT_FALSE(ParseColourText("").has_value());
    EXPECT_FALSE(ParseColourText("GREEN").has_value());
    EXPECT_FALSE(ParseColourText("0x00FF").has_value());
    EXPECT_FALSE(ParseColourText("123456789").has_value());
}

// Recolouring takes the old colour from a fixed point of the picture. A redrawn picture with
// another colour at such a point would get the wrong shade replaced.
TEST(CduColours, DeliveredPicturesHaveTheDefaultsAtTheSamplePoints) {
    const DisplayAssets& a = Assets();
    const CduColours d = DefaultCduColours();
    EXPECT_EQ(a.fms.Pixel(0, 0), d.back1);
    EXPECT_EQ(a.fms.Pixel(1, 1), d.back2);
    EXPECT_EQ(a.fms.Pixel(1, 10), d.back3);
    EXPECT_EQ(a.fms.Pixel(10, 261), d.back4);
    EXPECT_EQ(a.keys.pictures.size(), 2u + 11 * 4 + 4 + 2 + 12 * 2 + 30 * 2);
    for (const KeyPicture& k : a.keys.pictures) {
        // The points depend on the down state because a pressed key has its lit and shaded edges
        // swapped.
        const KeySamplePoints s = SamplePointsOf(k.family, k.down);
        EXPECT_EQ(k.picture.Width(), KeyWidth(k.family)) << k.name;
        EXPECT_EQ(k.picture.Height(), KeyHeight(k.family)) << k.name;
        EXPECT_EQ(k.picture.Pixel(0, 0), d.back2) << k.name;
        EXPECT_EQ(k.picture.Pixel(s.lit.x, s.lit.y), d.button1) << k.name;
        EXPECT_EQ(k.picture.Pixel(s.shaded.x, s.shaded.y), d.button2) << k.name;
        EXPECT_EQ(k.picture.Pixel(s.face.x, s.face.y), d.button3) << k.name;
    }
    // Number keys: the ground shows exactly outside the circular face.
    const Picture& five = a.keys.pictures[a.keys.Find("img5Up")].picture;
    // Comparing two truth values checks both directions: ground inside the face fails just as face
    // outside it does, so the drawn circle and the click test cannot drift apart.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            EXPECT_EQ(five.Pixel(x, y) == d.back2, !KeyFaceHit(x, y)) << x << "," << y;
    for (const CduKeyInfo* k : {&KeyInfo(kKeyL1), &KeyInfo(kKeyExec), &KeyInfo(kKeyPlusMinus)})
        EXPECT_GE(a.keys.Find(std::string(k->pictures) + (k == &KeyInfo(kKeyExec) ? "OnUp" : "Up")),
                  0);
}

TEST(CduColours, DefaultsInAnyCaseChangeNothing) {
    TestCore t("colours-default");
    const DisplayAssets fresh;
    t.core.settings.WriteString("COLORS", "FMSBACK1", "90bde1");
    t.core.settings.WriteString("COLORS", "FMSBUTTON3", "314a4a");
    t.core.settings.WriteString("COLORS", "FMSBACK2", "not a colour");  // keeps the default
    ApplyCduColours(t.core);
    EXPECT_EQ(t.core.assets.fms, fresh.fms);
    for (size_t i = 0; i < fresh.keys.pictures.size(); ++i)
        EXPECT_EQ(t.core.assets.keys.pictures[i].picture, fresh.keys.pictures[i].picture);
}

TEST(CduColours, FirstBodyShadeTurnsRed) {
    TestCore t("colours-body");
    const DisplayAssets fresh;
    t.core.settings.WriteString("COLORS", "FMSBACK1", "0000FF");
    ApplyCduColours(t.core);
    const Picture& p = t.core.assets.fms;
    int changed = 0;
    // The comparison with an untouched set shows both halves of the rule: the first shade turns
    // red wherever it occurs, and the other shades stay.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const bool first = fresh.fms.Pixel(x, y) == Rgb(225, 189, 144);
            EXPECT_EQ(p.Pixel(x, y), first ? Rgb(255, 0, 0) : fresh.fms.Pixel(x, y));
            changed += first;
        }
    EXPECT_GT(changed, 224 + 370);
}

TEST(CduColours, PressedKeyTakesTheNewLitColourOnItsBottomEdge) {
    TestCore t("colours-keys");
    t.core.settings.WriteString("COLORS", "FMSBUTTON1", "00FFFF");  // yellow lit edge
    ApplyCduColours(t.core);
    // One setting shows at the bottom of the down picture and at the top of the up picture. The
    // shaded colour 100,84,64 belongs to another setting and stays.
    const KeyPictures& k = t.core.assets.keys;
    const Picture& down = k.pictures[k.Find("imgMapOnDown")].picture;
    const Picture& up = k.pictures[k.Find("imgMapOnUp")].picture;
    EXPECT_EQ(down.Pixel(2, 14), Rgb(255, 255, 0));  // bottom: lit on a pressed key
    EXPECT_EQ(down.Pixel(1, 1), Rgb(100, 84, 64));   // top stays shaded
    EXPECT_EQ(up.Pixel(1, 1), Rgb(255, 255, 0));
    EXPECT_EQ(up.Pixel(2, 14), Rgb(100, 84, 64));
    const Picture& kDown = k.pictures[k.Find("imgKDown")].picture;
    EXPECT_EQ(kDown.Pixel(3, 13), Rgb(255, 255, 0));
    EXPECT_EQ(kDown.Pixel(0, 1), Rgb(100, 84, 64));
}

TEST(CduColours, LaterStepsSampleWhatEarlierStepsChanged) {
    TestCore t("colours-order");
    // The ground takes the lit-edge colour first; the lit-edge step then recolours both.
    t.core.settings.WriteString("COLORS", "FMSBACK2", "607E96");
    // 607E96 is 150,126,96, the lit colour itself, so after the ground step the two can no longer
    // be told apart and FFFFFF turns both white. With the steps swapped, the ground would end at
    // 150,126,96.
    t.core.settings.WriteString("COLORS", "FMSBUTTON1", "FFFFFF");
    ApplyCduColours(t.core);
    const Picture& p = t.core.assets.keys.pictures[t.core.assets.keys.Find("imgBtnUp")].picture;
    EXPECT_EQ(p.Pixel(0, 0), kWhite);
    EXPECT_EQ(p.Pixel(1, 1), kWhite);
    EXPECT_EQ(t.core.assets.fms.Pixel(1, 1), Rgb(150, 126, 96));  // the body only had one step
}

// The face is a 14 by 14 square with its corners cut in steps: row 13 begins at x 4, row 1 at 3,
// row 3 at 1 and row 4 at 0. Most cases sit in pairs of hit and miss on either side of that edge.
TEST(Keys, FaceHitTable) {
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{0, 0, false},  {4, 0, true},   {9, 0, true},    {10, 0, false}, {3, 1, true},
                 {2, 1, false},  {2, 2, true},   {1, 3, true},    {0, 3, false},  {0, 4, true},
                 {13, 9, true},  {12, 10, true}, {13, 10, false}, {4, 13, true},  {3, 13, false},
                 {5, 14, false}, {-1, 5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyFaceHit(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Keys, ModelShowsThePictureOfTheState) {
    DisplayAssets a;
    KeyPictures& k = a.keys;
    k.SetOn(kKeyExec, true);
    EXPECT_EQ(k.ShownName(kKeyExec), "imgExecOnUp");
    k.SetDown(kKeyExec, true);
    EXPECT_EQ(k.ShownName(kKeyExec), "imgExecOnDown");
    // Nothing has released the key, yet once it is switched off the Up picture shows, not a Down
    // one.
    k.SetOn(kKeyExec, false);
    EXPECT_EQ(k.ShownName(kKeyExec), "imgExecOffUp");
    EXPECT_EQ(k.ShownName(kKeyR3), "imgBtnUp");
    EXPECT_EQ(k.ShownName(kKeyDummy2), "imgDummy2");
    EXPECT_EQ(k.ShownName(kKeyPlusMinus), "imgPlusMinusUp");
    EXPECT_EQ(k.ShownName(kKeySp), "imgSPUp");
    EXPECT_STREQ(KeyInfo(kKeyDot).keyText, ".");
    EXPECT_EQ(KeyInfo(kKeyClr).x, 184);
}

TEST(GTextOut, PreparedCellsDrawExactlyLikeTheTwoRasterOperations) {
    Font plain = Assets().font;
    plain.prepared = false;  // every character through MaskedBlit
    std::string all;
    for (int c = 32; c < 127; ++c)
        all += static_cast<char>(c);
    for (int style : {11, 12, 13, 21, 22, 23, 24, 25, 34}) {
        // At -7 the first cell lies wholly left of the picture and the second is cut, whether
        // cells are 4, 5 or 6 wide. On the right nothing is cut: 95 characters of 6 pixels take
        // 570 of the 700.
        for (int x : {-7, 0, 3}) {
            Picture a(700, 12, Rgb(10, 200, 30)), b = a;
            GTextOut(Assets().font, a, x, 1, all, style);
            GTextOut(plain, b, x, 1, all, style);
            EXPECT_EQ(a, b) << style << " at " << x;
        }
        Picture a(30, 5, kBg), b = a;  // cut at the bottom edge
        GTextOut(Assets().font, a, 0, -1, "ABC", style);
        GTextOut(plain, b, 0, -1, "ABC", style);
        EXPECT_EQ(a, b) << style;
    }
}
