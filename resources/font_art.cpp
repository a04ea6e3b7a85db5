// The glyphs of the bitmap font, drawn as text art, and the strips made from them.
#include <string>

#include "display/font.h"
#include "resources/pictures.h"

namespace volmira {

namespace {

// The characters of cells 0 to 48 in order; each block below shows ten of them side by side,
// one glyph per column group, '#' a glyph pixel.
constexpr std::string_view kCellChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/+-.:^'\"()<>?";

// The small glyphs, 5 rows in cells 4 wide, in cell order; '#' is a glyph pixel. Most are 3
// wide; M, N and W take the whole cell, so that their diagonals show.
const char* const kSmallGlyphs[] = {
    // 0    1    2    3    4    5    6    7    8    9
    "###. .#.. ##.. ##.. #.#. ###. .##. ###. ###. ###.",
    "#.#. ##.. ..#. ..#. #.#. #... #... ..#. #.#. #.#.",
    "#.#. .#.. .#.. .#.. ###. ##.. ###. .#.. ###. ###.",
    "#.#. .#.. #... ..#. ..#. ..#. #.#. .#.. #.#. ..#.",
    "###. ###. ###. ##.. ..#. ##.. ###. .#.. ###. ##..",
    // A    B    C    D    E    F    G    H    I    J
    ".#.. ##.. .##. ##.. ###. ###. .##. #.#. ###. ..#.",
    "#.#. #.#. #... #.#. #... #... #... #.#. .#.. ..#.",
    "###. ##.. #... #.#. ##.. ##.. #.#. ###. .#.. ..#.",
    "#.#. #.#. #... #.#. #... #... #.#. #.#. .#.. #.#.",
    "#.#. ##.. .##. ##.. ###. #... .##. #.#. ###. .#..",
    // K    L    M    N    O    P    Q    R    S    T
    "#.#. #... #..# #..# .#.. ##.. .#.. ##.. .##. ###.",
    "##.. #... #### ##.# #.#. #.#. #.#. #.#. #... .#..",
    "#... #... #### #.## #.#. ##.. #.#. ##.. .#.. .#..",
    "##.. #... #..# #..# #.#. #... ##.. #.#. ..#. .#..",
    "#.#. ###. #..# #..# .#.. #... .##. #.#. ##.. .#..",
    // U    V    W    X    Y    Z    /    +    -    .
    "#.#. #.#. #..# #.#. #.#. ###. ..#. .... .... ....",
    "#.#. #.#. #..# #.#. #.#. ..#. ..#. .#.. .... ....",
    "#.#. #.#. #### .#.. .#.. .#.. .#.. ###. ###. ....",
    "#.#. #.#. #### #.#. .#.. #... #... .#.. .... ....",
    "###. .#.. #..# #.#. .#.. ###. #... .... .... .#..",
    // :    ^    '    "    (    )    <    >    ?
    ".... .#.. .#.. #.#. ..#. #... ..#. #... ##..",
    ".#.. #.#. .#.. #.#. .#.. .#.. .#.. .#.. ..#.",
    ".... .#.. .... .... .#.. .#.. #... ..#. .#..",
    ".#.. .... .... .... .#.. .#.. .#.. .#.. ....",
    ".... .... .... .... ..#. #... ..#. #... .#..",
};
// The medium glyphs, 7 rows in cells 5 wide; M and W take the whole cell.
const char* const kMediumGlyphs[] = {
    // 0     1     2     3     4     5     6     7     8     9
    ".##.. ..#.. .##.. .##.. ..#.. ####. .##.. ####. .##.. .##..",
    "#..#. .##.. #..#. #..#. .##.. #.... #.... ...#. #..#. #..#.",
    "#.##. ..#.. ...#. ...#. #.#.. ###.. #.... ..#.. #..#. #..#.",
    "#..#. ..#.. ..#.. ..#.. #.#.. ...#. ###.. ..#.. .##.. .###.",
    "##.#. ..#.. .#... ...#. ####. ...#. #..#. .#... #..#. ...#.",
    "#..#. ..#.. #.... #..#. ..#.. #..#. #..#. .#... #..#. ...#.",
    ".##.. .###. ####. .##.. ..#.. .##.. .##.. .#... .##.. .##..",
    // A     B     C     D     E     F     G     H     I     J
    ".##.. ###.. .##.. ###.. ####. ####. .##.. #..#. ###.. ..##.",
    "#..#. #..#. #..#. #..#. #.... #.... #..#. #..#. .#... ...#.",
    "#..#. #..#. #.... #..#. #.... #.... #.... #..#. .#... ...#.",
    "####. ###.. #.... #..#. ###.. ###.. #.##. ####. .#... ...#.",
    "#..#. #..#. #.... #..#. #.... #.... #..#. #..#. .#... ...#.",
    "#..#. #..#. #..#. #..#. #.... #.... #..#. #..#. .#... #..#.",
    "#..#. ###.. .##.. ###.. ####. #.... .###. #..#. ###.. .##..",
    // K     L     M     N     O     P     Q     R     S     T
    "#..#. #.... #...# #..#. .##.. ###.. .##.. ###.. .##.. ###..",
    "#..#. #.... ##.## ##.#. #..#. #..#. #..#. #..#. #..#. .#...",
    "#.#.. #.... #.#.# ##.#. #..#. #..#. #..#. #..#. #.... .#...",
    "##... #.... #.#.# #.##. #..#. ###.. #..#. ###.. .##.. .#...",
    "#.#.. #.... #...# #.##. #..#. #.... #..#. #.#.. ...#. .#...",
    "#..#. #.... #...# #..#. #..#. #.... #.#.. #..#. #..#. .#...",
    "#..#. ####. #...# #..#. .##.. #.... .#.#. #..#. .##.. .#...",
    // U     V     W     X     Y     Z     /     +     -     .
    "#..#. #..#. #...# #..#. #..#. ####. ...#. ..... ..... .....",
    "#..#. #..#. #...# #..#. #..#. ...#. ...#. .#... ..... .....",
    "#..#. #..#. #...# .##.. #..#. ..#.. ..#.. .#... ..... .....",
    "#..#. #..#. #.#.# .##.. .##.. .##.. .##.. ###.. ####. .....",
    "#..#. #..#. #.#.# .##.. .##.. .#... .#... .#... ..... .....",
    "#..#. .##.. ##.## #..#. .##.. #.... #.... .#... ..... .##..",
    ".##.. .##.. #...# #..#. .##.. ####. #.... ..... ..... .##..",
    // :     ^     '     "     (     )     <     >     ?
    "..... .##.. ..#.. #.#.. ..#.. .#... ...#. #.... .##..",
    ".##.. #..#. ..#.. #.#.. .#... ..#.. ..#.. .#... #..#.",
    ".##.. #..#. .#... ..... #.... ...#. .#... ..#.. ...#.",
    "..... .##.. ..... ..... #.... ...#. #.... ...#. ..#..",
    ".##.. ..... ..... ..... #.... ...#. .#... ..#.. .#...",
    ".##.. ..... ..... ..... .#... ..#.. ..#.. .#... .....",
    "..... ..... ..... ..... ..#.. .#... ...#. #.... .#...",
};
// The large glyphs, 8 rows in cells 6 wide.
const char* const kLargeGlyphs[] = {
    // 0      1      2      3      4      5      6      7      8      9
    ".###.. ..#... .###.. .###.. ...#.. #####. ..##.. #####. .###.. .###..",
    "#...#. .##... #...#. #...#. ..##.. #..... .#.... ....#. #...#. #...#.",
    "#..##. #.#... ....#. ....#. .#.#.. #..... #..... ...#.. #...#. #...#.",
    "#.#.#. ..#... ...#.. ..##.. #..#.. ####.. ####.. ...#.. .###.. #...#.",
    "#.#.#. ..#... ..#... ....#. #####. ....#. #...#. ..#... #...#. .####.",
    "##..#. ..#... .#.... ....#. ...#.. ....#. #...#. ..#... #...#. ....#.",
    "#...#. ..#... #..... #...#. ...#.. #...#. #...#. .#.... #...#. ...#..",
    ".###.. #####. #####. .###.. ...#.. .###.. .###.. .#.... .###.. .##...",
    // A      B      C      D      E      F      G      H      I      J
    "..#... ####.. .###.. ####.. #####. #####. .###.. #...#. .###.. ..###.",
    ".#.#.. #...#. #...#. #...#. #..... #..... #...#. #...#. ..#... ...#..",
    "#...#. #...#. #..... #...#. #..... #..... #..... #...#. ..#... ...#..",
    "#...#. ####.. #..... #...#. ####.. ####.. #..... #####. ..#... ...#..",
    "#####. #...#. #..... #...#. #..... #..... #.###. #...#. ..#... ...#..",
    "#...#. #...#. #..... #...#. #..... #..... #...#. #...#. ..#... ...#..",
    "#...#. #...#. #...#. #...#. #..... #..... #...#. #...#. ..#... #..#..",
    "#...#. ####.. .###.. ####.. #####. #..... .####. #...#. .###.. .##...",
    // K      L      M      N      O      P      Q      R      S      T
    "#...#. #..... #...#. #...#. .###.. ####.. .###.. ####.. .###.. #####.",
    "#..#.. #..... ##.##. ##..#. #...#. #...#. #...#. #...#. #...#. ..#...",
    "#.#... #..... #.#.#. ##..#. #...#. #...#. #...#. #...#. #..... ..#...",
    "##.... #..... #.#.#. #.#.#. #...#. ####.. #...#. ####.. .###.. ..#...",
    "#.#... #..... #...#. #.#.#. #...#. #..... #...#. #.#... ....#. ..#...",
    "#..#.. #..... #...#. #..##. #...#. #..... #.#.#. #..#.. ....#. ..#...",
    "#...#. #..... #...#. #..##. #...#. #..... #..#.. #...#. #...#. ..#...",
    "#...#. #####. #...#. #...#. .###.. #..... .##.#. #...#. .###.. ..#...",
    // U      V      W      X      Y      Z      /      +      -      .
    "#...#. #...#. #...#. #...#. #...#. #####. ....#. ...... ...... ......",
    "#...#. #...#. #...#. #...#. #...#. ....#. ....#. ..#... ...... ......",
    "#...#. #...#. #...#. .#.#.. .#.#.. ...#.. ...#.. ..#... ...... ......",
    "#...#. #...#. #.#.#. ..#... ..#... ..#... ..#... #####. #####. ......",
    "#...#. #...#. #.#.#. ..#... ..#... .#.... ..#... ..#... ...... ......",
    "#...#. .#.#.. #.#.#. .#.#.. ..#... #..... .#.... ..#... ...... ......",
    "#...#. .#.#.. ##.##. #...#. ..#... #..... #..... ...... ...... .##...",
    ".###.. ..#... #...#. #...#. ..#... #####. #..... ...... ...... .##...",
    // :      ^      '      "      (      )      <      >      ?
    "...... .##... ..#... .#.#.. ...#.. .#.... ....#. #..... .###..",
    ".##... #..#.. ..#... .#.#.. ..#... ..#... ...#.. .#.... #...#.",
    ".##... #..#.. .#.... ...... .#.... ...#.. ..#... ..#... ....#.",
    "...... .##... ...... ...... .#.... ...#.. .#.... ...#.. ...#..",
    "...... ...... ...... ...... .#.... ...#.. .#.... ...#.. ..#...",
    ".##... ...... ...... ...... .#.... ...#.. ..#... ..#... ..#...",
    ".##... ...... ...... ...... ..#... ..#... ...#.. .#.... ......",
    "...... ...... ...... ...... ...#.. .#.... ....#. #..... ..#...",
};

struct GlyphArt {
    const char* const* rows;  // rows of the blocks, ten glyphs a block
    int width, height;
};

GlyphArt ArtOf(int size) {
    if (size == 3) return {kLargeGlyphs, 6, 8};
    if (size == 2) return {kMediumGlyphs, 5, 7};
    return {kSmallGlyphs, 4, 5};
}

// Whether pixel (gx, gy) of the glyph of cell c is set.
bool GlyphPixel(const GlyphArt& art, int c, int gx, int gy) {
    if (c < 0 || c >= static_cast<int>(kCellChars.size())) return false;
    const char* row = art.rows[(c / 10) * art.height + gy];
    return row[(c % 10) * (art.width + 1) + gx] == '#';
}

void MakeStrip(Picture& strip, int size, bool mask, Colour colour) {
    const int cw = CellWidth(size), ch = CellHeight(size);
    const GlyphArt art = ArtOf(size);
    strip = Picture(cw * kFontCells, ch, mask ? kWhite : kBlack);
    for (int c = 0; c < kFontCells; ++c)
        for (int gy = 0; gy < art.height; ++gy)
            for (int gx = 0; gx < art.width; ++gx)
                if (GlyphPixel(art, c, gx, gy))
                    strip.SetPixel(c * cw + gx, 1 + gy, mask ? kBlack : colour);
}

}  // namespace

void MakeFontStrips(Font& f) {
    MakeStrip(f.MASK1, 1, true, 0);
    MakeStrip(f.GRAY1, 1, false, Rgb(195, 195, 195));
    MakeStrip(f.DGRAY1, 1, false, Rgb(128, 128, 128));
    MakeStrip(f.GREEN1, 1, false, Rgb(40, 168, 40));
    MakeStrip(f.MASK2, 2, true, 0);
    MakeStrip(f.GRAY2, 2, false, Rgb(195, 195, 195));
    MakeStrip(f.DGRAY2, 2, false, Rgb(128, 128, 128));
    MakeStrip(f.GREEN2, 2, false, Rgb(40, 168, 40));
    MakeStrip(f.WHITE2, 2, false, Rgb(255, 255, 255));
    MakeStrip(f.RED2, 2, false, Rgb(255, 64, 64));
    MakeStrip(f.MASK3, 3, true, 0);
    MakeStrip(f.WHITE3, 3, false, Rgb(255, 255, 255));
    f.Prepare();
}

namespace {

// Whether the glyph of cell c reaches the last column of its cell (M, N and W do).
bool FillsItsCell(const GlyphArt& art, int c) {
    for (int gy = 0; gy < art.height; ++gy)
        if (GlyphPixel(art, c, art.width - 1, gy)) return true;
    return false;
}

// Labels of the delivered pictures use a wider M and W in the small size, with the diagonals
// drawn out, and leave a column free after any glyph that fills its cell.
constexpr const char* kWideSmallM[5] = {"#...#", "##.##", "#.#.#", "#...#", "#...#"};
constexpr const char* kWideSmallW[5] = {"#...#", "#...#", "#.#.#", "##.##", "#...#"};

bool WideSmall(char up, int size) {
    return size == 1 && (up == 'M' || up == 'W');
}

char Upper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
}

// The extra columns a label glyph takes beyond the cell advance.
int ExtraAdvance(const GlyphArt& art, char ch, int size) {
    if (WideSmall(Upper(ch), size)) return 2;
    return FillsItsCell(art, CellIndex(ch)) ? 1 : 0;
}

}  // namespace

void DrawGlyphs(Picture& pic, int x, int y, std::string_view text, int size, Colour colour,
                int advance) {
    const GlyphArt art = ArtOf(size);
    if (advance == 0) advance = CellWidth(size);
    for (char ch : text) {
        const char up = Upper(ch);
        if (WideSmall(up, size)) {
            const char* const* wide = up == 'M' ? kWideSmallM : kWideSmallW;
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    if (wide[gy][gx] == '#') pic.SetPixel(x + gx, y + gy, colour);
        } else {
            const int c = CellIndex(ch);
            for (int gy = 0; gy < art.height; ++gy)
                for (int gx = 0; gx < art.width; ++gx)
                    if (GlyphPixel(art, c, gx, gy)) pic.SetPixel(x + gx, y + gy, colour);
        }
        x += advance + ExtraAdvance(art, ch, size);
    }
}

int GlyphTextWidth(std::string_view text, int size) {
    if (text.empty()) return 0;
    const GlyphArt art = ArtOf(size);
    int w = static_cast<int>(text.size()) * CellWidth(size) - 1;
    for (char ch : text)
        w += ExtraAdvance(art, ch, size);
    return w;
}

}  // namespace volmira
