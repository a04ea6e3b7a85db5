// Counts for the summary of a build: how many records of each sort were written or left out,
// and which lines of an input could not be read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace volmira::volnav {

// Named counts in the order they were first added.
class Tally {
  public:
    void Add(const std::string& label, int64_t n = 1);
    int64_t Count(const std::string& label) const;
    bool Empty() const { return items_.empty(); }
    const std::vector<std::pair<std::string, int64_t>>& Items() const { return items_; }
    std::string Text() const;  // "12 helipads, 3 identifiers longer than 4 characters"

  private:
    std::vector<std::pair<std::string, int64_t>> items_;
};

// Lines of an input file that could not be read: their count, the first few numbers, and the
// reason given for the first one.
struct BadLines {
    int64_t count = 0;
    std::vector<int64_t> first;
    std::string firstReason;
    void Add(int64_t lineNumber, const std::string& reason);
    std::string Text() const;  // "2 lines not read (line 14: ...; also 20)"
    static constexpr size_t kListed = 5;
};

}  // namespace volmira::volnav
