// Guidance's operations on their own: a plan, an aircraft and a guidance state for one simulator
// version, with no program around them; the writes named after the data map's entries they go
// to, with the value in the entry's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "guidance/guidance.h"
#include "simlink/sim_data_map.h"
#include "writes.h"

namespace volmira::test {

inline Writes Named(const SimDataMap& m, const SimWrites& writes) {
    static const std::pair<const char*, SimEntry SimDataMap::*> kEntries[] = {
        {"apMaster", &SimDataMap::apMaster},
        {"apHeadingHold", &SimDataMap::apHeadingHold},
        {"apHeadingValue", &SimDataMap::apHeadingValue},
        {"apAltitudeHold", &SimDataMap::apAltitudeHold},
        {"apAltitudeValue", &SimDataMap::apAltitudeValue},
        {"apSpeedHold", &SimDataMap::apSpeedHold},
        {"apSpeedValue", &SimDataMap::apSpeedValue},
        {"apMachHold", &SimDataMap::apMachHold},
        {"apMachValue", &SimDataMap::apMachValue},
        {"apVsValue", &SimDataMap::apVsValue},
        {"autothrottleArm", &SimDataMap::autothrottleArm},
        {"apVsHold2000", &SimDataMap::apVsHold2000},
        {"adfFreq", &SimDataMap::adfFreq},
        {"nav1Freq", &SimDataMap::nav1Freq},
        {"nav2Freq", &SimDataMap::nav2Freq},
        {"navSelect", &SimDataMap::navSelect},
        {"radioSelect", &SimDataMap::radioSelect},
        {"nav1Obs", &SimDataMap::nav1Obs},
        {"nav2Obs", &SimDataMap::nav2Obs},
    };
    Writes out;
    for (const SimWrite& w : writes.List()) {
        std::string name = "?" + std::to_string(w.entry.offset);
        for (const auto& [entryName, entry] : kEntries)
            if ((m.*entry).offset == w.entry.offset && (m.*entry).size == w.entry.size)
                name = entryName;
        int64_t value = w.value;
        if (w.entry.size == 2) value = static_cast<int16_t>(value & 0xFFFF);
        if (w.entry.size == 4) value = static_cast<int32_t>(value & 0xFFFFFFFF);
        out.push_back({name, value});
    }
    return out;
}

struct Flying {
    explicit Flying(SimVersionId v = SimVersionId::FS98) : version(v), map(SimDataMapFor(v)) {}
    SimVersionId version;
    SimDataMap map;
    clsWaypoint plan;
    AircraftState aircraft;
    GuidanceState guidance;
    RouteTimes times;  // as the refresh tick's times leave them before the step
    Passage lastPassage;

    SimTarget Target() const { return {version, map}; }
    Writes Of(const GuidanceResult& r) const { return Named(map, r.writes); }
    // A result's state, active index and passage kept, as the refresh tick keeps them;
    // its writes.
    Writes Keep(const GuidanceResult& r) {
        guidance = r.state;
        KeepProgress(r, plan, lastPassage);
        return Of(r);
    }
    Writes Step() { return Keep(GuidanceStep(aircraft, plan, times, guidance, Target())); }
    Writes Command(VnavTarget target) {
        SimWrites out(Target());
        VnavCommand(aircraft, plan, guidance, target, out);
        return Named(map, out);
    }
};

}  // namespace volmira::test
