// The writes guidance made, by the name of the entry they went to and the value in the entry's
// bytes (as signed numbers for 16- and 32-bit entries), and the plans the guidance tests fly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "flightplan/route.h"
#include "support/plans.h"

namespace volmira::test {

// A write: the entry by its name, and the value in the entry's bytes.
struct Written {
    std::string entry;
    int64_t value = 0;
    bool operator==(const Written& o) const { return entry == o.entry && value == o.value; }
};

inline std::ostream& operator<<(std::ostream& os, const Written& w) {
    return os << w.entry << "=" << w.value;
}

using Writes = std::vector<Written>;

// The writes to one entry, in order.
inline std::vector<int64_t> ValuesOf(const Writes& writes, const std::string& entry) {
    std::vector<int64_t> v;
    for (const Written& w : writes)
        if (w.entry == entry) v.push_back(w.value);
    return v;
}

// The profile of the sample settings and a plan from Seattle to Portland by OLM alone.
inline void PlanByOlm(clsWaypoint& p, const RoutePoint& olm = {"OLM", 46.9716, -122.9018}) {
    SetProfile(p);
    MakePlan(p, 47.4638, -122.3078, {olm}, 45.5952, -122.6215);
}

// The writes hold one heading, within 0.01 degrees of `degrees` (sent in 65536ths of a turn).
inline ::testing::AssertionResult OneHeadingWrite(const Writes& writes, double degrees) {
    const std::vector<int64_t> v = ValuesOf(writes, "apHeadingValue");
    if (v.size() != 1) return ::testing::AssertionFailure() << v.size() << " heading writes";
    const double written = v[0] * 360.0 / 65536;
    if (std::fabs(written - degrees) > 0.01)
        return ::testing::AssertionFailure() << "heading " << written << ", not " << degrees;
    return ::testing::AssertionSuccess();
}

}  // namespace volmira::test
