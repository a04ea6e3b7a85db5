// The program's questions and messages as data, and as Volmira draws them where the platform
// has no box that leaves its loop running (the native program): the text, wrapped, beside a
// sign of its kind, and a row of buttons. Return chooses the button that has the focus (the
// Return button at first; Left, Right and Tab move it), Escape the Escape button, a button's
// underlined letter that button, a press and release on a button that button. Points are pixels of
// the box's picture.
#pragma once

#include <string>
#include <vector>

#include "display/menu_view.h"
#include "display/picture.h"
#include "display/ui_font.h"

namespace volmira {

enum class MessageKind { Information, Warning, Question, Error };

struct Question {
    MessageKind kind = MessageKind::Information;
    std::string caption;
    std::string text;                        // lines apart with "\n"
    std::vector<std::string> buttons{"OK"};  // left to right, "&" before a button's letter
    int returnButton = 0;                    // what Return chooses at first
    int escapeButton = 0;                    // what Escape (and closing the box) chooses

    bool operator==(const Question&) const = default;
};

// A message with one OK button; a question with Yes (0, Return) and No (1, Escape).
Question MessageNotice(MessageKind kind, const std::string& caption, const std::string& text);
Question YesNoQuestion(const std::string& caption, const std::string& text);

class QuestionView {
  public:
    QuestionView(const Question& question, const UiFont& font);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Picture Draw() const;

    // A left press and release at points of the box: a button pressed and released on it is
    // chosen. True when the picture changed.
    bool Pressed(int x, int y);
    bool Released(int x, int y);
    // A key (with Letter, the letter in upper case: the button of that underlined letter).
    bool Key(PopupKey key, char letter = 0);
    // The index of the button chosen; -1 while none was.
    int Chosen() const { return chosen_; }

  private:
    int ButtonAt(int x, int y) const;

    Question question_;
    const UiFont& font_;
    std::vector<std::string> lines_;
    std::vector<Rect> buttons_;
    int width_ = 0, height_ = 0, textLeft_ = 0;
    int focus_ = 0, pressed_ = -1, chosen_ = -1;
};

}  // namespace volmira
