// The limits that tell an absurd input from a real one while it is read: a file of millions of
// copies of one record, or of more records than any navigation data holds, ends the build with
// InputError instead of filling the memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace volmira::volnav {

class RecordGuard {
  public:
    // `what` names the records in the message: "fixes", "runways".
    explicit RecordGuard(std::string what) : what_(std::move(what)) {}
    // One record kept, given by its text; throws InputError past either limit. A repeated
    // record is still kept (real data hold a few).
    void Add(std::string_view record);
    int64_t Duplicates() const { return duplicates_; }

    // The whole world holds about 120,000 fixes and 70,000 runway ends.
    static constexpr int64_t kMaxRecords = 1'000'000;
    static constexpr int64_t kMaxDuplicates = 10'000;

  private:
    std::string what_;
    std::unordered_set<uint64_t> seen_;  // a 64-bit hash of each record
    int64_t records_ = 0, duplicates_ = 0;
};

}  // namespace volmira::volnav
