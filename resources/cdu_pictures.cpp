// The CDU body, every key picture in all its states, and the two CDU screen backgrounds.
// Every picture uses the default CDU colours at the points where the colour settings sample
// them, and those colours nowhere else than in the areas they stand for.
#include <string>

#include "display/assets.h"
#include "resources/pictures.h"

namespace volmira {

namespace {

// The default CDU colours (section COLORS).
constexpr Colour kBack1 = Rgb(225, 189, 144);  // body, first shade: the lit outer edge
constexpr Colour kBack2 = Rgb(200, 168, 128);  // body surface and the ground around every key
constexpr Colour kBack3 = Rgb(150, 126, 96);   // body, third shade: frame lines, bezel
constexpr Colour kBack4 = Rgb(100, 84, 64);    // body, fourth shade: shadows, recesses
constexpr Colour kKeyLit = Rgb(150, 126, 96);
constexpr Colour kKeyShaded = Rgb(100, 84, 64);
constexpr Colour kKeyFace = Rgb(74, 74, 49);

constexpr Colour kLegend = Rgb(250, 250, 246);       // key legends
constexpr Colour kLampOn = Rgb(96, 255, 112);        // a lit key lamp
constexpr Colour kLampOff = Rgb(38, 40, 28);         // an unlit key lamp
constexpr Colour kAnnunciator = Rgb(150, 138, 112);  // unlit annunciator legends
constexpr Colour kDisplay = Rgb(0, 40, 84);          // the default display colour
constexpr Colour kScrewSlot = Rgb(60, 50, 38);

void SetPixels(Picture& p, Rect r, Colour c) {
    FillRect(p, r, c);
}

// The two edge colours of a key: released keys are lit at the top left, pressed ones swap.
struct Edges {
    Colour lit, shaded;
};
Edges EdgesOf(bool down) {
    return down ? Edges{kKeyShaded, kKeyLit} : Edges{kKeyLit, kKeyShaded};
}

Picture LineSelectKey(bool down) {
    Picture p(17, 11, kBack2);
    Edges e = EdgesOf(down);
    SetPixels(p, {2, 2, 15, 9}, kKeyFace);
    SetPixels(p, {1, 1, 15, 2}, e.lit);       // top
    SetPixels(p, {1, 1, 2, 9}, e.lit);        // left
    SetPixels(p, {1, 9, 16, 10}, e.shaded);   // bottom
    SetPixels(p, {15, 1, 16, 10}, e.shaded);  // right
    int d = down ? 1 : 0;
    SetPixels(p, {5 + d, 5 + d, 12 + d, 6 + d}, kLegend);
    return p;
}

// A function key with its edges and face; the content is drawn by the caller.
Picture FunctionKeyBlank(bool down) {
    Picture p(22, 16, kBack2);
    Edges e = EdgesOf(down);
    SetPixels(p, {2, 2, 20, 14}, kKeyFace);
    SetPixels(p, {1, 1, 20, 2}, e.lit);
    SetPixels(p, {1, 1, 2, 14}, e.lit);
    SetPixels(p, {1, 14, 21, 15}, e.shaded);
    SetPixels(p, {20, 1, 21, 15}, e.shaded);
    return p;
}

// Small legend centred on the face (x 2..19) at row y; "SCALE" gets a narrow L to fit.
void FunctionLegend(Picture& p, const std::string& text, int y, int d) {
    if (text == "SCALE") {
        DrawGlyphs(p, 2 + d, y + d, "SCA", 1, kLegend);
        for (int r = 0; r < 5; ++r)
            p.SetPixel(14 + d, y + d + r, kLegend);
        p.SetPixel(15 + d, y + d + 4, kLegend);
        DrawGlyphs(p, 17 + d, y + d, "E", 1, kLegend);
        return;
    }
    int w = GlyphTextWidth(text, 1);
    DrawGlyphs(p, 2 + (18 - w) / 2 + d, y + d, text, 1, kLegend);
}

Picture LampKey(const std::string& legend, bool on, bool down) {
    Picture p = FunctionKeyBlank(down);
    int d = down ? 1 : 0;
    SetPixels(p, {5 + d, 3 + d, 17 + d, 5 + d}, on ? kLampOn : kLampOff);
    FunctionLegend(p, legend, 7, d);
    return p;
}

Picture TwoLineKey(const std::string& top, const std::string& bottom, bool down) {
    Picture p = FunctionKeyBlank(down);
    int d = down ? 1 : 0;
    FunctionLegend(p, top, 2, d);
    FunctionLegend(p, bottom, 8, d);
    return p;
}

// A number key: the disc of KeyFaceHit, its rim lit towards the top left.
Picture NumberKey(const std::string& label, bool down) {
    Picture p(14, 14, kBack2);
    Edges e = EdgesOf(down);
    auto inDisc = [](int x, int y) {
        return x >= 0 && y >= 0 && x < 14 && y < 14 && KeyFaceHit(x, y);
    };
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            if (!inDisc(x, y)) continue;
            bool inner = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inner = inner && inDisc(x + dx, y + dy);
            p.SetPixel(x, y, inner ? kKeyFace : (x + y < 13 ? e.lit : e.shaded));
        }
    int d = down ? 1 : 0;
    if (label == ".") {
        SetPixels(p, {6 + d, 8 + d, 8 + d, 10 + d}, kLegend);
    } else if (label == "+/-") {
        const char* art[7] = {"..#..", "..#..", "#####", "..#..", "..#..", ".....", "#####"};
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (art[r][c] == '#') p.SetPixel(4 + c + d, 3 + r + d, kLegend);
    } else {
        DrawGlyphs(p, 5 + d, 4 + d, label, 2, kLegend);
    }
    return p;
}

// A letter key: a square with cut corners, one lit pixel at the top and left, two shaded at
// the bottom and right.
Picture LetterKey(const std::string& label, bool down) {
    Picture p(14, 14, kBack2);
    Edges e = EdgesOf(down);
    SetPixels(p, {1, 1, 13, 13}, kKeyFace);
    SetPixels(p, {1, 0, 13, 1}, e.lit);
    SetPixels(p, {0, 1, 1, 13}, e.lit);
    SetPixels(p, {1, 12, 13, 14}, e.shaded);
    SetPixels(p, {12, 1, 14, 13}, e.shaded);
    p.SetPixel(13, 13, kBack2);
    p.SetPixel(13, 0, kBack2);
    p.SetPixel(0, 13, kBack2);
    int d = down ? 1 : 0;
    if (label.size() == 1) {
        DrawGlyphs(p, 4 + d, 2 + d, label, 3, kLegend);
    } else {
        int w = GlyphTextWidth(label, 1);
        DrawGlyphs(p, 1 + (11 - w) / 2 + d, 4 + d, label, 1, kLegend);
    }
    return p;
}

void Add(KeyPictures& keys, const std::string& name, KeyFamily family, bool down, Picture picture) {
    keys.pictures.push_back({name, family, down, std::move(picture)});
}

void MakeKeys(KeyPictures& keys) {
    Add(keys, "imgBtnUp", KeyFamily::LineSelect, false, LineSelectKey(false));
    Add(keys, "imgBtnDown", KeyFamily::LineSelect, true, LineSelectKey(true));

    const std::pair<const char*, const char*> lamps[] = {
        {"imgMap", "MAP"},     {"imgPLN", "PLN"},   {"imgHDG", "HDG"},       {"imgTRK", "TRK"},
        {"imgScale", "SCALE"}, {"imgMenu", "MENU"}, {"imgAircraft", "ACFT"}, {"imgDepArr", "D/A"},
        {"imgWpt", "WPT"},     {"imgProg", "PROG"}, {"imgExec", "EXEC"}};
    for (const auto& [stem, legend] : lamps)
        for (int on = 1; on >= 0; --on)
            for (int down = 0; down < 2; ++down)
                Add(keys, std::string(stem) + (on ? "On" : "Off") + (down ? "Down" : "Up"),
                    KeyFamily::Function, down, LampKey(legend, on, down));
    Add(keys, "imgPrevUp", KeyFamily::Function, false, TwoLineKey("PREV", "PAGE", false));
    Add(keys, "imgPrevDown", KeyFamily::Function, true, TwoLineKey("PREV", "PAGE", true));
    Add(keys, "imgNextUp", KeyFamily::Function, false, TwoLineKey("NEXT", "PAGE", false));
    Add(keys, "imgNextDown", KeyFamily::Function, true, TwoLineKey("NEXT", "PAGE", true));
    Add(keys, "imgDummy1", KeyFamily::Function, false, FunctionKeyBlank(false));
    Add(keys, "imgDummy2", KeyFamily::Function, false, FunctionKeyBlank(false));

    const std::pair<const char*, const char*> numbers[] = {
        {"img0", "0"}, {"img1", "1"}, {"img2", "2"},   {"img3", "3"},
        {"img4", "4"}, {"img5", "5"}, {"img6", "6"},   {"img7", "7"},
        {"img8", "8"}, {"img9", "9"}, {"imgDot", "."}, {"imgPlusMinus", "+/-"}};
    for (const auto& [stem, label] : numbers)
        for (int down = 0; down < 2; ++down)
            Add(keys, std::string(stem) + (down ? "Down" : "Up"), KeyFamily::Number, down,
                NumberKey(label, down));

    for (int i = 0; i < 30; ++i) {
        static const char* extra[4][2] = {
            {"SP", "SP"}, {"Del", "DEL"}, {"Slash", "/"}, {"CLR", "CLR"}};
        std::string stem = i < 26 ? std::string(1, char('A' + i)) : extra[i - 26][0];
        std::string label = i < 26 ? std::string(1, char('A' + i)) : extra[i - 26][1];
        for (int down = 0; down < 2; ++down)
            Add(keys, "img" + stem + (down ? "Down" : "Up"), KeyFamily::Letter, down,
                LetterKey(label, down));
    }
}

void Annunciator(Picture& p, int x, int y, const char* legend) {
    SetPixels(p, {x, y, x + 20, y + 13}, kBack4);
    int w = GlyphTextWidth(legend, 1);
    DrawGlyphs(p, x + (20 - w) / 2, y + 4, legend, 1, kAnnunciator);
}

void Screw(Picture& p, int cx, int cy) {
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            if (x * x + y * y <= 5) p.SetPixel(cx + x, cy + y, (x + y < 0) ? kBack3 : kBack4);
    for (int x = -1; x <= 1; ++x)
        p.SetPixel(cx + x, cy, kScrewSlot);
}

Picture Body() {
    Picture p(224, 370, kBack2);
    // Outer edge: lit at the top and left, in shadow at the right and bottom.
    SetPixels(p, {0, 0, 224, 1}, kBack1);
    SetPixels(p, {0, 0, 1, 370}, kBack1);
    SetPixels(p, {223, 1, 224, 370}, kBack4);
    SetPixels(p, {1, 369, 224, 370}, kBack4);
    // The frame line of the front plate, below the top rail.
    SetPixels(p, {1, 10, 223, 11}, kBack3);
    SetPixels(p, {1, 10, 2, 362}, kBack3);
    SetPixels(p, {222, 10, 223, 362}, kBack3);
    SetPixels(p, {1, 361, 223, 362}, kBack3);
    SetPixels(p, {2, 11, 222, 12}, kBack1);
    // Fasteners in the top rail and the bottom strip.
    Screw(p, 8, 5);
    Screw(p, 215, 5);
    Screw(p, 8, 365);
    Screw(p, 215, 365);
    DrawGlyphs(p, 112 - GlyphTextWidth("VOLMIRA FMS", 1) / 2, 3, "VOLMIRA FMS", 1, kBack3);
    // Screen bezel: a stepped frame sunk into the plate around imgCDU (28, 14, 168 x 165).
    SetPixels(p, {24, 12, 200, 183}, kBack3);
    SetPixels(p, {24, 12, 200, 13}, kBack4);
    SetPixels(p, {24, 12, 25, 183}, kBack4);
    SetPixels(p, {26, 13, 198, 181}, kBack4);
    SetPixels(p, {199, 13, 200, 183}, kBack1);
    SetPixels(p, {25, 182, 200, 183}, kBack1);
    // Guide marks from the line select keys to the rows of the screen.
    const int lsY[6] = {40, 63, 86, 109, 132, 155};
    for (int y : lsY) {
        SetPixels(p, {20, y + 5, 24, y + 6}, kBack3);
        SetPixels(p, {200, y + 5, 204, y + 6}, kBack3);
    }
    // Unlit annunciators beside the keypads.
    Annunciator(p, 3, 252, "MSG");
    Annunciator(p, 3, 272, "FAIL");
    Annunciator(p, 200, 252, "DSPY");
    Annunciator(p, 200, 272, "OFST");
    // The keyboard knob (imgActive, 17 x 17 at (184, 192)): a click gives the keyboard to
    // the CDU.
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x) {
            int r2 = x * x + y * y;
            if (r2 <= 49) p.SetPixel(192 + x, 200 + y, r2 >= 30 ? kBack4 : kBack3);
        }
    SetPixels(p, {191, 194, 194, 200}, kBack1);
    // Separator lines between the screen area, the function keys and the keypads.
    SetPixels(p, {24, 188, 200, 189}, kBack3);
    SetPixels(p, {24, 189, 200, 190}, kBack1);
    SetPixels(p, {90, 240, 91, 360}, kBack3);
    SetPixels(p, {91, 240, 92, 360}, kBack1);
    return p;
}

}  // namespace

void MakeCduPictures(DisplayAssets& a) {
    a.fms = Body();
    MakeKeys(a.keys);
    a.cduBack = Picture(168, 165, kDisplay);
    a.cduMiniBack = Picture(138, 96, kDisplay);
}

}  // namespace volmira
