// A core linked to the in-process stand-in simulator, with the stand-in's record of the writes
// it received decoded by its own description of the data block (independent of the program's
// data map), for the tests of the ticks and the glue.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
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
#include "writes.h"

namespace volmira::test {

// The writes the stand-in received, named by its own description of the data block (the entry
// for the place they went to, offset and size both), values little-endian.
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

class GuidanceCore {
  public:
    explicit GuidanceCore(stub::StubVersion version, const std::string& name = "guidance")
        : version_(version), sim_(system_, version) {
        static int counter = 0;
        // The random part keeps two test runs at once on one machine out of each other's way.
        dir_ = std::filesystem::temp_directory_path() /
               ("volmira-" + name + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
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
