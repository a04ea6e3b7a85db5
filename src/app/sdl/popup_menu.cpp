/*
 * Builds a pop-up menu from the menu model and runs it in a window of its own. The constructor
 * turns the visible items into rows with fixed tops and heights; hit testing, key movement and
 * painting read those rows. Events and looks at the global pointer move the highlight or mark the
 * menu closed, but the window goes only in the destructor, so the owner can still read the choice.
 * The font object is held by reference and must outlive the menu.
 */
#include "popup_menu.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "display/font.h"
#include "navdata/text.h"
#include "window_focus.h"

namespace volmira {
namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int kFontPoints = 12;

// The menu's look: a light body with a dark frame, the item under the pointer in blue.
constexpr Colour kBody = Rgb(240, 240, 240), kFrame = Rgb(120, 120, 120);
constexpr Colour kText = Rgb(0, 0, 0), kHighlight = Rgb(51, 153, 255);
constexpr Colour kHighlightText = Rgb(255, 255, 255), kSeparator = Rgb(190, 190, 190);
constexpr int kTextLeft = 24, kTextRight = 20, kRowPadding = 6, kSeparatorHeight = 7;
constexpr int kMinimumWidth = 120;

TTF_Font* Ttf(void* font) {
    return static_cast<TTF_Font*>(font);
}

// Blends the pixel of the colour with the coverage alpha (0 ... 255) into the picture.
void BlendPixel(Picture& p, int x, int y, Colour c, int alpha) {
    // Text that runs past the picture's edge is clipped here, pixel by pixel, and uncovered pixels
    // keep what is under them.
    if (!p.Contains(x, y) || alpha <= 0) return;
    const Colour under = p.Pixel(x, y);
    // The 127 rounds to the nearest value: black over 240 at alpha 128 gives (0 + 240 * 127 + 127)
    // / 255 = 120. At alpha 255 the result is exactly the new colour.
    auto mix = [&](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    p.SetPixel(x, y,
               Rgb(mix(RedOf(c), RedOf(under)), mix(GreenOf(c), GreenOf(under)),
                   mix(BlueOf(c), BlueOf(under))));
}

}  // namespace

MenuFont::MenuFont(const Font& bitmapFont) : bitmap_(bitmapFont) {
    // When SDL_ttf cannot start, ttf_ stays null, and the other methods take that as the sign to
    // use the bitmap font.
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    for (const char* file : kFontFiles) {
        // The files are tried in order and the first that opens is kept; if none does, the bitmap
        // font serves.
        if (TTF_Font* f = TTF_OpenFont(file, kFontPoints)) {
            ttf_ = f;
            return;
        }
    }
}

MenuFont::~MenuFont() {
    // The font must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    if (ttf_) TTF_CloseFont(Ttf(ttf_));
    if (TTF_WasInit()) TTF_Quit();
}

int MenuFont::Height() const {
    return ttf_ ? TTF_FontHeight(Ttf(ttf_)) : CellHeight(2);
}

int MenuFont::TextWidth(const std::string& text) const {
    // The bitmap font has cells of one width, so the text is as wide as its bytes times that cell.
    if (!ttf_) return static_cast<int>(text.size()) * CellWidth(2);
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(Ttf(ttf_), text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void MenuFont::Draw(Picture& picture, int x, int y, const std::string& text, Colour colour) const {
    if (text.empty()) return;
    if (!ttf_) {
        // The bitmap font gets one of two ready colours, picked by the sum of the parts:
        // highlighted text (765) is above 384 and becomes white, normal text (0) dark gray.
        const bool light = RedOf(colour) + GreenOf(colour) + BlueOf(colour) > 3 * 128;
        GTextOut(bitmap_, picture, x, y, Upper(text), light ? kMediumWhite : kMediumDarkGray);
        return;
    }
    const SDL_Color c{static_cast<Uint8>(RedOf(colour)), static_cast<Uint8>(GreenOf(colour)),
                      static_cast<Uint8>(BlueOf(colour)), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(Ttf(ttf_), text.c_str(), c);
    if (!s) return;
    // Converted to a known layout, so that the coverage of a pixel is the top byte of its word,
    // whatever format the text was rendered in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        // Rows are found by the pitch, which is in bytes and may be larger than the width times 4.
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                         row * argb->pitch);
        for (int col = 0; col < argb->w; ++col)
            BlendPixel(picture, x + col, y + row, colour, static_cast<int>(px[col] >> 24));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

PopupMenu::PopupMenu(const Menu& model, const MenuFont& font, int screenX, int screenY)
    : font_(font) {
    const int rowHeight = font_.Height() + kRowPadding;
    // Two pixels stay free above and below the rows for the frame. With a font height of 14, an
    // item, a separator and an item get the tops 2, 22 and 29, and the window is 49 + 2 = 51 high.
    int top = 2, textWidth = 0;
    for (const MenuItem& item : model.items) {
        if (!item.visible) continue;
        Row row;
        // A separator keeps its name empty, and that empty name is what later marks the row as one
        // that cannot be chosen.
        if (item.caption == "-") {
            row.height = kSeparatorHeight;
        } else {
            row.name = item.name;
            row.checked = item.checked;
            for (size_t i = 0; i < item.caption.size(); ++i) {
                // "S&ave" becomes "Save" with the letter A, and "A && B" becomes "A & B" with
                // none. A lone "&" at the end stays in the caption, and of several marked letters
                // the first counts.
                if (item.caption[i] == '&' && i + 1 < item.caption.size()) {
                    ++i;
                    if (item.caption[i] != '&' && !row.mnemonic)
                        row.mnemonic = Upper(std::string(1, item.caption[i]))[0];
                }
                row.caption += item.caption[i];
            }
            row.height = rowHeight;
            textWidth = std::max(textWidth, font_.TextWidth(row.caption));
        }
        row.top = top;
        top += row.height;
        rows_.push_back(row);
    }
    if (rows_.empty()) return;
    width_ = std::max(kMinimumWidth, kTextLeft + textWidth + kTextRight);
    height_ = top + 2;
    // Kept on the screen it opens on.
    SDL_Rect screen{0, 0, 0, 0};
    SDL_Point at{screenX, screenY};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(d, &r) == 0 && SDL_PointInRect(&at, &r)) screen = r;
    }
    if (screen.w > 0) {
        // A menu 150 wide opened at x = 1900 on a screen 1920 wide moves to 1770. The inner max
        // keeps the upper limit from falling below the lower one, which std::clamp requires; a
        // menu wider than the screen starts at its left edge.
        screenX = std::clamp(screenX, screen.x, std::max(screen.x, screen.x + screen.w - width_));
        screenY = std::clamp(screenY, screen.y, std::max(screen.y, screen.y + screen.h - height_));
    }
    window_ = SDL_CreateWindow("Volmira menu", screenX, screenY, width_, height_,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU);
    if (!window_) return;
    Paint();
    GiveKeyboardFocus(window_);
}

PopupMenu::~PopupMenu() {
    if (window_) SDL_DestroyWindow(window_);
}

int PopupMenu::RowAt(int y) const {
    // Separators and the free edge above and below the rows give -1, so they are neither
    // highlighted nor chosen.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (y >= rows_[i].top && y < rows_[i].top + rows_[i].height && !rows_[i].name.empty())
            return static_cast<int>(i);
    return -1;
}

void PopupMenu::Choose(int row) {
    if (row < 0) return;
    // The name is copied and the menu only marked closed; the window stays until the owner
    // destroys the object.
    chosen_ = rows_[static_cast<size_t>(row)].name;
    closed_ = true;
}

void PopupMenu::Handle(const SDL_Event& e) {
    if (!Open()) return;
    const Uint32 id = SDL_GetWindowID(window_);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) return;
            // Repaints only when the pointer enters another row; over a separator the highlight
            // goes away.
            if (const int row = RowAt(e.motion.y); row != highlighted_) {
                highlighted_ = row;
                Paint();
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id) pressedInside_ = true;
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != id) return;
            // The release over an item chooses it (either button, as on Windows).
            if (e.button.x >= 0 && e.button.x < width_) Choose(RowAt(e.button.y));
            return;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const int n = static_cast<int>(rows_.size());
            if (k == SDLK_ESCAPE) {
                Close();
            } else if (k == SDLK_DOWN || k == SDLK_UP) {
                const int step = k == SDLK_DOWN ? 1 : -1;
                int row = highlighted_;
                for (int tries = 0; tries < n; ++tries) {
                    // With nothing highlighted, Down starts at the first row and Up at the last.
                    // After that it wraps: of 5 rows, Up from row 0 gives (0 - 1 + 5) % 5 = 4.
                    // Separators are stepped over, and n tries bound the search.
                    row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
                    if (!rows_[static_cast<size_t>(row)].name.empty()) break;
                }
                highlighted_ = row;
                Paint();
            } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                Choose(highlighted_);
            } else if (k >= SDLK_a && k <= SDLK_z) {
                // The key is turned into its capital, so SDLK_e looks for 'A' + 4 = 'E'. The first
                // row with that letter is chosen.
                for (int row = 0; row < n; ++row)
                    if (rows_[static_cast<size_t>(row)].mnemonic == 'A' + (k - SDLK_a)) {
                        Choose(row);
                        break;
                    }
            }
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
            return;
        default:
            return;
    }
}

// Polled because a press on another program's window sends no event here; the global mouse state
// still shows it.
bool PopupMenu::WatchPointer() {
    if (!Open()) return false;
    int x = 0, y = 0, wx = 0, wy = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window_, &wx, &wy);
    const bool inside = x >= wx && x < wx + width_ && y >= wy && y < wy + height_;
    // A press that began in the menu may be dragged outside without closing it, until no button is
    // down any more.
    if (buttons == 0) pressedInside_ = false;
    if (buttons == 0 || inside || pressedInside_) return false;
    Close();
    return true;
}

void PopupMenu::Paint() {
    Picture p(width_, height_, kBody);
    const Pen frame{kFrame, 1, false};
    DrawLine(p, 0, 0, width_ - 1, 0, frame);
    DrawLine(p, width_ - 1, 0, width_ - 1, height_ - 1, frame);
    DrawLine(p, width_ - 1, height_ - 1, 0, height_ - 1, frame);
    DrawLine(p, 0, height_ - 1, 0, 0, frame);
    const int textHeight = font_.Height();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.name.empty()) {
            const int y = r.top + r.height / 2;
            DrawLine(p, 4, y, width_ - 4, y, Pen{kSeparator, 1, false});
            continue;
        }
        const bool lit = static_cast<int>(i) == highlighted_;
        if (lit) FillRect(p, Rect{2, r.top, width_ - 2, r.top + r.height}, kHighlight);
        const Colour text = lit ? kHighlightText : kText;
        // Centres the text in its row: 14 high in a row of 20 leaves 3 above it.
        const int y = r.top + (r.height - textHeight) / 2;
        font_.Draw(p, kTextLeft, y, r.caption, text);
        if (r.mnemonic) {
            const size_t at = Upper(r.caption).find(r.mnemonic);
            if (at != std::string::npos) {
                // The line runs from the width of the text before the letter to the width
                // including it: for the A of "Save", from the end of "S" to the end of "Sa".
                const int x0 = kTextLeft + font_.TextWidth(r.caption.substr(0, at));
                const int x1 = kTextLeft + font_.TextWidth(r.caption.substr(0, at + 1));
                DrawLine(p, x0, y + textHeight - 2, x1, y + textHeight - 2, Pen{text, 1, false});
            }
        }
        if (r.checked) {
            // A tick in the left margin.
            const int cx = 8, cy = r.top + r.height / 2;
            const Pen tick{text, 2, false};
            DrawLine(p, cx, cy, cx + 3, cy + 3, tick);
            DrawLine(p, cx + 3, cy + 3, cx + 9, cy - 4, tick);
        }
    }
    PaintWindow(window_, p);
}

void PaintWindow(SDL_Window* window, const Picture& picture) {
    // Asked for anew at each painting, because SDL's window surface becomes invalid when the
    // window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || picture.Empty()) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // 0x00RRGGBB in a 32-bit word: SDL's RGB888.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Colour*>(picture.Pixels().data()), picture.Width(), picture.Height(), 32,
        picture.Width() * 4, SDL_PIXELFORMAT_RGB888);
    // The source surface only borrows the picture's pixels, so freeing it leaves the picture as it
    // was.
    if (source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace volmira
