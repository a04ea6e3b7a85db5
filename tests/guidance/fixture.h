// A core linked to the in-process stand-in simulator, with the stand-in's record of the writes
// it received decoded by its own description of the data block (independent of the program's
// data map), and plans built with the route operations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/simulator.h"
#include "display/nd_controls.h"
#include "flightplan/route.h"
#include "simlink/headless/headless_system.h"
#include "simstub/headless/in_process_simulator.h"
#include "support/plans.h"

namespace volmira::test {

// A write as the simulator received it: the entry by the stand-in's name for the place it
// went to (offset and size both), and the value in the entry's bytes (little-endian).
struct Written {
    std::string entry;
    int64_t value = 0;
    bool operator==(const Written& o) const { return entry == o.entry && value == o.value; }
};

inline std::ostream& operator<<(std::ostream& os, const Written& w) {
    return os << w.entry << "=" << w.value;
}

using Writes = std::vector<Written>;

inline Writes Decode(stub::StubVersion version, const std::vector<stub::WriteRecord>& records) {
    Writes out;
    for (const stub::WriteRecord& r : records) {
        std::string name = "?" + std::to_string(r.offset) + "/" + std::to_string(r.bytes.size());
        for (int i = 0; i < static_cast<int>(stub::Item::Count); ++i) {
            const auto item = static_cast<stub::Item>(i);
            const auto place = stub::PlaceOf(version, item);
            if (place && place->offset == r.offset && place->size == r.bytes.size())
                name = stub::ItemName(item);
        }
        uint64_t v = 0;
        for (size_t b = 0; b < r.bytes.size(); ++b)
            v |= static_cast<uint64_t>(r.bytes[b]) << (8 * b);
        // Signed values (vertical speeds) print with their sign.
        if (r.bytes.size() == 4) v = static_cast<uint64_t>(static_cast<int32_t>(v));
        if (r.bytes.size() == 2) v = static_cast<uint64_t>(static_cast<int16_t>(v));
        out.push_back({name, static_cast<int64_t>(v)});
    }
    return out;
}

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

class GuidanceCore {
  public:
    explicit GuidanceCore(stub::StubVersion version, const std::string& name = "guidance")
        : version_(version), sim_(system_, version) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("volmira-" + name + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        core.SetExeDir(dir_.string());
        core.sim.Attach(system_, system_);
        core.simVersion = stub::VersionName(version);
        core.simWindow = sim_.Window();
        OpenSimulatorLink(core);
        SetupNdSize(core, false);
        std::string reply;
        sim_.Command("set timefactor=0", reply);
        sim_.Stub().recordWrites = true;
    }
    ~GuidanceCore() {
        core.sim.client.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    stub::SimStub& Stub() { return sim_.Stub(); }
    HeadlessSystem& System() { return system_; }
    stub::InProcessSimulator& Simulator() { return sim_; }
    // The writes received since the last call.
    Writes TakeWrites() { return Decode(version_, sim_.Stub().TakeWrites()); }

  private:
    stub::StubVersion version_;
    HeadlessSystem system_;
    stub::InProcessSimulator sim_;
    std::filesystem::path dir_;

  public:
    HeadlessShell shell;
    Core core{shell};
};

}  // namespace volmira::test
