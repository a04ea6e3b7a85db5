#include "display/cdu_render.h"

#include "display/font.h"
#include "display/instrument_layout.h"

namespace volmira {

namespace {

constexpr int kRowY[13] = {2, 17, 27, 40, 50, 63, 73, 86, 96, 109, 119, 132, 142};
constexpr int kScratchpadY = 156;
constexpr int kMiniRowY[9] = {2, 14, 23, 34, 43, 54, 63, 74, 83};
constexpr Colour kSeparator = Rgb(0, 90, 0);

}  // namespace

void DrawCduScreen(const Font& font, const Picture& background, CduScreen& screen, Picture& out,
                   const std::string& message, bool error) {
    // Copying the whole background wipes the old text, which would otherwise show through, because
    // GTextOut leaves the pixels around the glyphs alone.
    out = background;
    // The message is stored in the screen, so later draws with an empty message still show it.
    if (!message.empty()) screen.rows[kScratchpadRow] = message;
    for (int r = 0; r < 13; ++r)
        if (!screen.rows[r].empty()) GTextOut(font, out, 1, kRowY[r], screen.rows[r], kMediumGreen);
    if (!screen.rows[kScratchpadRow].empty())
        GTextOut(font, out, 1, kScratchpadY, screen.rows[kScratchpadRow],
                 error ? kMediumRed : kMediumGreen);
    FillRect(out, {0, 13, out.Width(), 14}, kSeparator);
    FillRect(out, {0, 153, out.Width(), 154}, kSeparator);
    screen.rowIsError = error;
}

void DrawMiniCduScreen(const Font& font, const Picture& background, const CduScreen& screen,
                       Picture& out) {
    out = background;
    // From x 4 at five pixels each, 26 whole characters fit the 138-pixel width.
    for (int r = 0; r < 9; ++r)
        if (!screen.miniRows[r].empty())
            GTextOut(font, out, 4, kMiniRowY[r], screen.miniRows[r], kMediumGreen);
}

void DrawCduScreen(DisplayAssets& assets, CduScreen& screen, const std::string& message,
                   bool error) {
    DrawCduScreen(assets.font, assets.cduBack, screen, assets.cdu, message, error);
}

void DrawMiniCduScreen(DisplayAssets& assets, const CduScreen& screen) {
    DrawMiniCduScreen(assets.font, assets.cduMiniBack, screen, assets.miniCdu);
}

void ReplaceSampledColour(Picture& picture, Point sample, Colour colour) {
    if (!picture.Contains(sample.x, sample.y)) return;
    ReplaceColour(picture, picture.Pixel(sample.x, sample.y), colour);
}

std::optional<Colour> ParseColourText(const std::string& text) {
    // Eight digits just fill the 32 bits of v, so it cannot overflow. "90BDE1" ends as red E1 =
    // 225, green BD = 189 and blue 90 = 144, the default back1.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Red in the lowest byte, blue in the third.
    return Rgb(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
               static_cast<int>((v >> 16) & 0xFF));
}

CduColours DefaultCduColours() {
    return {Rgb(225, 189, 144), Rgb(200, 168, 128), Rgb(150, 126, 96), Rgb(100, 84, 64),
            Rgb(150, 126, 96),  Rgb(100, 84, 64),   Rgb(74, 74, 49)};
}

KeySamplePoints SamplePointsOf(KeyFamily family, bool down) {
    KeySamplePoints p;
    switch (family) {
        case KeyFamily::LineSelect:
            p = {{1, 1}, {1, 9}, {2, 2}};
            break;
        case KeyFamily::Function:
            p = {{1, 1}, {2, 14}, {2, 2}};
            break;
        case KeyFamily::Number:
            p = {{4, 0}, {5, 13}, {5, 3}};
            break;
        case KeyFamily::Letter:
            p = {{0, 1}, {3, 13}, {3, 3}};
            break;
    }
    if (down) std::swap(p.lit, p.shaded);
    return p;
}

void ApplyCduColours(DisplayAssets& a, const CduColours& c) {
    const CduColours d = DefaultCduColours();
    // The test is against the default, not the picture: a default colour leaves the picture alone
    // even after an earlier call changed it. Each step works on the result of the one before, so a
    // new colour equal to one still to be sampled is replaced along with it.
    auto step = [](Picture& pic, Point at, Colour colour, Colour def) {
        if (colour != def) ReplaceSampledColour(pic, at, colour);
    };
    step(a.fms, {0, 0}, c.back1, d.back1);
    step(a.fms, {1, 1}, c.back2, d.back2);
    step(a.fms, {1, 10}, c.back3, d.back3);
    step(a.fms, {10, 261}, c.back4, d.back4);
    for (KeyPicture& k : a.keys.pictures) {
        const KeySamplePoints p = SamplePointsOf(k.family, k.down);
        step(k.picture, {0, 0}, c.back2, d.back2);
        step(k.picture, p.lit, c.button1, d.button1);
        step(k.picture, p.shaded, c.button2, d.button2);
        step(k.picture, p.face, c.button3, d.button3);
    }
}

void ApplyCduColours(DisplayAssets& assets, const Settings& settings) {
    // The default texts below spell the same colours as DefaultCduColours, blue first, so the two
    // lists must change together.
    const CduColours d = DefaultCduColours();
    auto read = [&](const char* key, const char* def, Colour fallback) {
        std::optional<Colour> c = ParseColourText(settings.ReadString("COLORS", key, def));
        return c ? *c : fallback;
    };
    // All seven are read before anything changes.
    CduColours c{read("FMSBACK1", "90BDE1", d.back1),     read("FMSBACK2", "80A8C8", d.back2),
                 read("FMSBACK3", "607E96", d.back3),     read("FMSBACK4", "405464", d.back4),
                 read("FMSBUTTON1", "607E96", d.button1), read("FMSBUTTON2", "405464", d.button2),
                 read("FMSBUTTON3", "314A4A", d.button3)};
    ApplyCduColours(assets, c);
}

Picture ComposeFmsPicture(const DisplayAssets& a) {
    Picture p = a.fms;
    for (int k = 0; k < kCduKeyCount; ++k) {
        const CduKeyInfo& info = KeyInfo(static_cast<CduKey>(k));
        Blit(p, info.x, info.y, a.keys.Shown(static_cast<CduKey>(k)));
    }
    Blit(p, kFmsScreenArea.left, kFmsScreenArea.top, a.cdu);
    return p;
}

}  // namespace volmira
