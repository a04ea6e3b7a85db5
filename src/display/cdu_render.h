// Drawing the CDU: its text screen in both sizes, the colour scheme of the body and keys
// that the COLORS settings can change, and the whole CDU as one picture.
#pragma once

#include <optional>
#include <string>

#include "display/assets.h"
#include "display/cdu_screen.h"
#include "display/picture.h"
#include "navdata/settings.h"

namespace volmira {

// Redraws the full-size screen (assets.cdu) from the screen's rows. A non-empty message first
// replaces row 13 (the scratchpad row); the error flag draws that row in red.
void DrawCduScreen(DisplayAssets& assets, CduScreen& screen, const std::string& message,
                   bool error);
// Redraws the mini screen (assets.miniCdu) from the nine mini rows.
void DrawMiniCduScreen(DisplayAssets& assets, const CduScreen& screen);

// The same on explicit pictures.
void DrawCduScreen(const Font& font, const Picture& background, CduScreen& screen, Picture& out,
                   const std::string& message, bool error);
void DrawMiniCduScreen(const Font& font, const Picture& background, const CduScreen& screen,
                       Picture& out);

// Every pixel of the picture that has exactly the colour found at the sample point takes the
// new colour.
void ReplaceSampledColour(Picture& picture, Point sample, Colour colour);

// A colour text of the settings: hexadecimal digits BBGGRR (read as one number with "0x" in
// front, red in the lowest byte). Nothing when the text is not a hexadecimal number of at most
// eight digits; only the low 24 bits count.
std::optional<Colour> ParseColourText(const std::string& text);

// Recolours the CDU body and every key picture from section COLORS; each of the seven colours
// only where it differs from its default. A value that is not hexadecimal keeps the default.
void ApplyCduColours(DisplayAssets& assets, const Settings& settings);
// The same with the seven colours given (FMSBACK1..4, FMSBUTTON1..3).
struct CduColours {
    Colour back1, back2, back3, back4, button1, button2, button3;
};
CduColours DefaultCduColours();
void ApplyCduColours(DisplayAssets& assets, const CduColours& colours);

// Sample points of a key picture family: (lit edge, shaded edge, face) of a released picture;
// a pressed picture swaps the two edges.
struct KeySamplePoints {
    Point lit, shaded, face;
};
KeySamplePoints SamplePointsOf(KeyFamily family, bool down);

// The CDU window as the pilot sees it: the body, every key in the picture it shows now, and
// the screen at (28, 14).
Picture ComposeFmsPicture(const DisplayAssets& assets);

}  // namespace volmira
