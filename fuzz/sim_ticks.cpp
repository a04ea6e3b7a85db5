// Whole refresh and vertical-speed ticks on whatever a hostile simulator puts at the places of
// its data block: every value the program reads or writes, of any of the three versions, with
// LNAV and VNAV engaged or not, in every ND mode, orientation, range and size.
// Input: byte 0 the version (bits 0-1) and the size (bit 2); then for each tick one control
// byte (bit 0 PLN, bit 1 track up, bit 2 range arcs, bits 3-4 LNAV 0..2, bit 5 VNAV, bits 6-7
// range: 1 up, 2 down) followed by the raw value of every place of the version, in the
// stand-in's order, little-endian, as many bytes as the place has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/simulator.h"
#include "app/ticks.h"
#include "display/nd_controls.h"
#include "flightplan/plan.h"
#include "flightplan/route.h"
#include "guidance/vertical_profile.h"
#include "simlink/headless/headless_system.h"
#include "simstub/headless/in_process_simulator.h"
#include "support/plans.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

constexpr int kMaxTicks = 24;

void MakeRoute(clsWaypoint& p, const AircraftState& a) {
    test::SetProfile(p, {.navData = "FUZZ"});
    test::SetDeparture(p, {"KSEA", 47.4638, -122.3078, "16L", 163, 11901});
    test::SetArrival(p, {"KPDX", 45.5952, -122.6215, "28L", 283, 9825, "111.30", 283});
    const WaypointArgs points[] = {
        {"SEA", "SEATTLE", "DMV", 47.4353, -122.3096, 250, 5000, "116.80", "SID"},
        {"OLM", "OLYMPIA", "DMV", 46.9716, -122.9018, -1, -1, "113.40", "WPT"},
        {"BTG", "BATTLE GROUND", "VOR", 45.7479, -122.5922, 0.78, 12000, "116.60", "WPT"},
        {"NOLGE", "", "FIX", 45.6000, -122.4000, 210, 3000, "", "STA"},
    };
    for (const WaypointArgs& w : points)
        AppendWaypoint(p, w, a);
    ComputeVerticalProfile(p, 500);
    p.activeIndex = 0;
}

// One program per version, made once: making the delivered pictures takes far longer than the
// ticks. What a run changes (plans, guidance, ND, aircraft, the raw values) is set afresh.
struct TickWorld {
    explicit TickWorld(StubVersion version) : sim(system, version), core(shell) {
        core.SetExeDir("/nonexistent/volmira-fuzz");
        core.sim.Attach(system, system);
        core.simVersion = VersionName(version);
        core.simWindow = sim.Window();
        OpenSimulatorLink(core);
        shell.SetTimerInterval(TimerId::Nd, 500);
        shell.SetTimerInterval(TimerId::Vs, 2000);
        std::string reply;
        sim.Command("set timefactor=0", reply);
    }
    HeadlessSystem system;
    InProcessSimulator sim;
    HeadlessShell shell;
    Core core;
};

TickWorld& WorldOf(int index) {
    static const StubVersion kVersions[3] = {StubVersion::FS6, StubVersion::FS98,
                                             StubVersion::FS2000};
    static TickWorld* worlds[3] = {};
    if (!worlds[index]) worlds[index] = new TickWorld(kVersions[index]);
    return *worlds[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TickWorld& w = WorldOf((data[0] & 3) % 3);
    Core& core = w.core;
    const StubVersion version = w.sim.Stub().Version();
    core.aircraft = AircraftState{};
    core.sim.raw = SimRawValues{};
    core.guidance = GuidanceState{};
    core.nd = NdState{};
    core.altitudeArcDistance = -1.0;
    core.previousAltitude = 0;
    SetupNdSize(core, (data[0] & 4) != 0);
    ResetPlan(core.active, ReadAircraftProfile(core.settings));
    MakeRoute(core.active, core.aircraft);
    core.modified = core.active;

    size_t pos = 1;
    for (int tick = 0; tick < kMaxTicks && pos < size; ++tick) {
        const uint8_t control = data[pos++];
        SetNdMode(core, (control & 1) ? kNdPln : kNdMap);
        SetOrientation(core, (control & 2) != 0);
        SetRangeArcs(core, (control & 4) != 0);
        core.guidance.lnav = static_cast<LnavMode>(((control >> 3) & 3) % 3);
        core.guidance.vnav = static_cast<VnavMode>((control >> 5) & 1);
        if ((control >> 6) == 1) RangeUp(core);
        if ((control >> 6) == 2) RangeDown(core);
        for (int i = 0; i < static_cast<int>(Item::Count); ++i) {
            const auto place = PlaceOf(version, static_cast<Item>(i));
            if (!place) continue;
            uint64_t value = 0;
            for (uint32_t b = 0; b < place->size && pos < size; ++b, ++pos)
                value |= static_cast<uint64_t>(data[pos]) << (8 * b);
            w.sim.Stub().PutRaw(place->offset, place->size, value);
        }
        FireTimer(core, TimerId::Nd);
        FireTimer(core, TimerId::Vs);
        w.sim.Stub().TakeWrites();
    }
    return 0;
}
