/*
 * Keeps questions in a deque whose front is the open one; opened_ grows whenever a different entry
 * reaches the front.
 */
#include "app/questions.h"

#include <algorithm>

namespace volmira {

void QuestionQueue::Ask(const Question& question, Answer then) {
    if (!then)
        for (const Entry& w : waiting_)
            if (!w.then && w.question == question) return;
    waiting_.push_back(Entry{question, std::move(then)});
    if (waiting_.size() == 1) ++opened_;
}

std::function<void()> QuestionQueue::Answered(int button) {
    if (waiting_.empty()) return {};
    Entry answered = std::move(waiting_.front());
    waiting_.pop_front();
    if (!waiting_.empty()) ++opened_;
    const int n = static_cast<int>(answered.question.buttons.size());
    // With two buttons, 5 becomes 1 and -1 becomes 0; without buttons the answer is 0.
    const int chosen = n > 0 ? std::clamp(button, 0, n - 1) : 0;
    if (!answered.then) return {};
    return [then = std::move(answered.then), chosen] { then(chosen); };
}

void QuestionQueue::DropQuestions() {
    const Question* before = Open();
    // Noted before the erase, which may remove the front; a message that stays in front keeps its
    // number.
    const bool frontDropped = before && waiting_.front().then;
    std::erase_if(waiting_, [](const Entry& w) { return static_cast<bool>(w.then); });
    if (frontDropped && !waiting_.empty()) ++opened_;
}

}  // namespace volmira
