// The questions of a shell that shows them beside its running loop (the native program, a
// browser): one open at a time, in the order they were asked; what follows each runs once it is
// answered, and the next one opens.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "app/shell.h"

namespace volmira {

class QuestionQueue {
  public:
    // After those waiting. A message without a continuation that is waiting already (the same
    // kind, caption and text) is not queued again: a tick that fails each time shows its error
    // once, not once a tick.
    void Ask(const Question& question, Answer then);

    // The question shown now; nullptr when none is open.
    const Question* Open() const { return waiting_.empty() ? nullptr : &waiting_.front().question; }
    // Counts the questions opened: a new one has another number than the one before it.
    uint64_t OpenNumber() const { return opened_; }
    size_t Count() const { return waiting_.size(); }

    // The open question is answered with the button (clamped to its buttons): it closes, the
    // next one opens, and what followed the answered one is handed back to be run.
    std::function<void()> Answered(int button);
    // The questions that something follows go without an answer (the program ends); the
    // messages stay to be shown.
    void DropQuestions();

  private:
    struct Entry {
        Question question;
        Answer then;
    };
    std::deque<Entry> waiting_;
    uint64_t opened_ = 0;
};

}  // namespace volmira
