/*
 * Collects labelled counts and the numbers of unread lines, and words both for the summary.
 */
#include "volnav/tally.h"

#include "navdata/format.h"

namespace volmira::volnav {

void Tally::Add(const std::string& label, int64_t n) {
    // A search through the vector keeps the labels in order of first use.
    for (auto& item : items_)
        if (item.first == label) {
            item.second += n;
            return;
        }
    items_.emplace_back(label, n);
}

int64_t Tally::Count(const std::string& label) const {
    for (const auto& item : items_)
        if (item.first == label) return item.second;
    return 0;
}

std::string Tally::Text() const {
    std::string s;
    for (const auto& [label, n] : items_) {
        // A label added with 0 keeps its place in items_ but is not shown.
        if (n == 0) continue;
        if (!s.empty()) s += ", ";
        s += Format("%d ", n) + label;
    }
    return s;
}

void BadLines::Add(int64_t lineNumber, const std::string& reason) {
    if (count == 0) firstReason = reason;
    ++count;
    // count goes on after the list is full, which is how Text knows to add the dots: 7 bad lines
    // show five numbers, then "...".
    if (first.size() < kListed) first.push_back(lineNumber);
}

std::string BadLines::Text() const {
    if (count == 0) return {};
    std::string s = Format(count == 1 ? "%d line not read" : "%d lines not read", count);
    s += Format(" (line %d: ", first[0]) + firstReason;
    for (size_t i = 1; i < first.size(); ++i)
        s += Format(i == 1 ? "; also %d" : ", %d", first[i]);
    if (count > static_cast<int64_t>(first.size())) s += ", ...";
    return s + ")";
}

}  // namespace volmira::volnav
