/*
 * Builds notices and yes/no questions, and lays one out as a box with a sign, wrapped text and a
 * row of buttons. The constructor does the whole layout once; hit testing and drawing both read
 * the rectangles it stored, so a click lands on the button as painted. Mouse and key input work on
 * indices into the button list for the focused, the held and the chosen button, a negative index
 * meaning none. Once a button is chosen, new presses and keys are refused. Drawing changes no
 * state, so a fresh picture is needed after input to show its effect.
 */
#include "display/question_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace volmira {
namespace {

constexpr Colour kBody = Rgb(240, 240, 240), kText = Rgb(0, 0, 0);
constexpr Colour kButton = Rgb(225, 225, 225), kButtonDown = Rgb(200, 200, 200);
constexpr Colour kFrame = Rgb(120, 120, 120), kFocus = Rgb(0, 90, 200);
constexpr int kMargin = 16, kSignSize = 32, kSignGap = 14, kLineGap = 4;
constexpr int kMaxTextWidth = 420;  // longer lines are wrapped at blanks
constexpr int kButtonMinWidth = 80, kButtonPadding = 24, kButtonGap = 10;

// The sign of a kind: a disc of its colour with its letter.
struct Sign {
    Colour colour;
    const char* letter;
};
Sign SignOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return {Rgb(230, 170, 0), "!"};
        case MessageKind::Error:
            return {Rgb(200, 30, 30), "X"};
        case MessageKind::Question:
            return {Rgb(30, 90, 200), "?"};
        case MessageKind::Information:
            // Leaves the switch for the return below it, which also gives a value outside the enum
            // a sign.
            break;
    }
    return {Rgb(30, 90, 200), "I"};
}

// The caption as shown: a single & only marks the shortcut letter and is dropped, while of two in
// a row the first is kept. "&Yes" gives "Yes" and "A&&B" gives "A&B".
std::string WithoutAmpersand(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i)
        if (caption[i] != '&' || (i + 1 < caption.size() && caption[i + 1] == '&'))
            out += caption[i];
    return out;
}

// The text's lines, each at most the width where it has blanks to break at.
std::vector<std::string> Wrap(const std::string& text, const UiFont& font) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        std::string line;
        size_t p = 0;
        // The bound includes the size itself so that an empty paragraph still passes once and
        // yields an empty line, which keeps blank lines in the text.
        while (p <= paragraph.size()) {
            size_t blank = paragraph.find(' ', p);
            if (blank == std::string::npos) blank = paragraph.size();
            const std::string word = paragraph.substr(p, blank - p);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line breaks only when it already holds something, so a single word wider than the
            // limit gets a line to itself and runs over.
            if (!line.empty() && font.TextWidth(longer) > kMaxTextWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            p = blank + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Each line leaves out its end point and the next one starts there, so the four together close the
// frame. The -1 keeps it inside the exclusive right and bottom edges.
void FrameRect(Picture& p, const Rect& r, Colour c) {
    const Pen pen{c, 1, false};
    DrawLine(p, r.left, r.top, r.right - 1, r.top, pen);
    DrawLine(p, r.right - 1, r.top, r.right - 1, r.bottom - 1, pen);
    DrawLine(p, r.right - 1, r.bottom - 1, r.left, r.bottom - 1, pen);
    DrawLine(p, r.left, r.bottom - 1, r.left, r.top, pen);
}

}  // namespace

// The buttons and the Return and Escape choices stay at Question's defaults.
Question MessageNotice(MessageKind kind, const std::string& caption, const std::string& text) {
    Question q;
    q.kind = kind;
    q.caption = caption;
    q.text = text;
    return q;
}

Question YesNoQuestion(const std::string& caption, const std::string& text) {
    Question q;
    q.kind = MessageKind::Question;
    q.caption = caption;
    q.text = text;
    q.buttons = {"&Yes", "&No"};
    // Indices into the buttons above: Return starts on Yes, Escape picks No.
    q.returnButton = 0;
    q.escapeButton = 1;
    return q;
}

QuestionView::QuestionView(const Question& question, const UiFont& font)
    : question_(question), font_(font), lines_(Wrap(question.text, font)) {
    const int lineHeight = font_.Height() + kLineGap;
    int textWidth = 0;
    for (const std::string& l : lines_)
        textWidth = std::max(textWidth, font_.TextWidth(l));
    const int textHeight = static_cast<int>(lines_.size()) * lineHeight;
    textLeft_ = kMargin + kSignSize + kSignGap;
    const int buttonHeight = font_.Height() + 12;
    int buttonsWidth = 0;
    std::vector<int> widths;
    for (const std::string& b : question_.buttons) {
        widths.push_back(
            std::max(kButtonMinWidth, font_.TextWidth(WithoutAmpersand(b)) + kButtonPadding));
        buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
    }
    // The wider of text and button row decides. With text 100 wide and two buttons of 80, that is
    // max(62 + 100, 170) + 32 = 202, and the buttons start at 202 - 16 - 170 = 16.
    width_ = std::max(textLeft_ + textWidth, buttonsWidth) + kMargin * 2;
    const int top = kMargin + std::max(textHeight, kSignSize) + kMargin;
    height_ = top + buttonHeight + kMargin;
    // The buttons at the right, as in the boxes of the window systems.
    int x = width_ - kMargin - buttonsWidth;
    for (int w : widths) {
        buttons_.push_back(Rect{x, top, x + w, top + buttonHeight});
        x += w + kButtonGap;
    }
    const int n = static_cast<int>(buttons_.size());
    // An index out of range is moved to the nearest button; without buttons there is no focus.
    focus_ = n ? std::clamp(question_.returnButton, 0, n - 1) : -1;
}

int QuestionView::ButtonAt(int x, int y) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Rect& r = buttons_[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

bool QuestionView::Pressed(int x, int y) {
    const int b = ButtonAt(x, y);
    if (b < 0 || chosen_ >= 0) return false;
    pressed_ = b;
    focus_ = b;
    return true;
}

// Letting go outside the held button cancels the press, but still returns true because the button
// has to be painted as released.
bool QuestionView::Released(int x, int y) {
    if (pressed_ < 0) return false;
    if (ButtonAt(x, y) == pressed_) chosen_ = pressed_;
    pressed_ = -1;
    return true;
}

bool QuestionView::Key(PopupKey key, char letter) {
    const int n = static_cast<int>(buttons_.size());
    // Without buttons the clamp and the remainders below would have no valid range.
    if (chosen_ >= 0 || n == 0) return false;
    switch (key) {
        case PopupKey::Return:
            chosen_ = focus_;
            return true;
        case PopupKey::Escape:
            chosen_ = std::clamp(question_.escapeButton, 0, n - 1);
            return true;
        case PopupKey::Left:
        case PopupKey::Up:
            // Adding n keeps the remainder from going negative: with two buttons, going left from
            // 0 gives (0 + 2 - 1) % 2 = 1.
            focus_ = (focus_ + n - 1) % n;
            return true;
        case PopupKey::Right:
        case PopupKey::Down:
        case PopupKey::Tab:
            focus_ = (focus_ + 1) % n;
            return true;
        // Only the caption's letter is converted to upper case, so the caller must pass an
        // upper-case one. The first button that matches is chosen at once, without moving the
        // focus.
        case PopupKey::Letter:
            for (int b = 0; b < n; ++b) {
                const std::string& c = question_.buttons[static_cast<size_t>(b)];
                const size_t amp = c.find('&');
                if (amp != std::string::npos && amp + 1 < c.size() &&
                    std::toupper(static_cast<unsigned char>(c[amp + 1])) == letter) {
                    chosen_ = b;
                    return true;
                }
            }
            return false;
    }
    return false;
}

Picture QuestionView::Draw() const {
    Picture p(std::max(width_, 1), std::max(height_, 1), kBody);
    // The sign: a disc with its letter in the middle.
    const Sign sign = SignOf(question_.kind);
    // Distances are measured from pixel centres, hence the 0.5, which keeps the disc symmetrical
    // in its square of 32.
    const double r = kSignSize / 2.0;
    for (int y = 0; y < kSignSize; ++y)
        for (int x = 0; x < kSignSize; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r)
                p.SetPixel(kMargin + x, kMargin + y, sign.colour);
    font_.Draw(p, kMargin + (kSignSize - font_.TextWidth(sign.letter)) / 2,
               kMargin + (kSignSize - font_.Height()) / 2, sign.letter, kWhite);
    const int lineHeight = font_.Height() + kLineGap;
    for (size_t i = 0; i < lines_.size(); ++i)
        font_.Draw(p, textLeft_, kMargin + static_cast<int>(i) * lineHeight, lines_[i], kText);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Rect& b = buttons_[i];
        FillRect(p, b, static_cast<int>(i) == pressed_ ? kButtonDown : kButton);
        FrameRect(p, b, static_cast<int>(i) == focus_ ? kFocus : kFrame);
        // A second frame one pixel further in makes the focused button's border two pixels thick.
        if (static_cast<int>(i) == focus_)
            FrameRect(p, Rect{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, kFocus);
        const std::string caption = WithoutAmpersand(question_.buttons[i]);
        font_.Draw(p, b.left + (b.Width() - font_.TextWidth(caption)) / 2,
                   b.top + (b.Height() - font_.Height()) / 2, caption, kText);
    }
    return p;
}

}  // namespace volmira
