/*
 * Counts the records of one input and, by a set of their hashes, the repeated ones, throwing once
 * either count passes its limit.
 */
#include "volnav/record_guard.h"

#include "navdata/format.h"
#include "volnav/byte_source.h"

namespace volmira::volnav {

namespace {
// FNV-1a, 64 bits on both builds.
uint64_t Hash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

void RecordGuard::Add(std::string_view record) {
    if (++records_ > kMaxRecords)
        throw InputError(Format("more than %d %s: not a navigation data file", kMaxRecords, what_));
    // insert reports false for a hash already present, and only then does && raise duplicates_.
    if (!seen_.insert(Hash(record)).second && ++duplicates_ > kMaxDuplicates)
        throw InputError(
            Format("more than %d repeated %s: not a navigation data file", kMaxDuplicates, what_));
}

}  // namespace volmira::volnav
