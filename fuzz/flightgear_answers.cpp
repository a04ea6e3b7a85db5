// Whatever a telnet property server could send to the FlightGear link, and the world's use of
// the answers: the reader of the answers, each answer it makes taken into the stand-in's state
// (checked, with its stand-ins), the block filled from it in the encodings of the version, the
// program's refresh reading that block, and the selections made on it.
// Input: byte 0 bit 0 the frame (0: the input as it is, the sequence lines its own; 1: after
// every answer's worth of lines the right sequence line is put in, so that the values reach
// the world), bits 1-2 the version, bits 3-7 the size of the pieces the bytes come in (1 to 32);
// the rest the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "navdata/settings.h"
#include "simlink/headless/headless_system.h"
#include "simlink/sim_link.h"
#include "simstub/flightgear_world.h"
#include "simstub/headless/in_process_simulator.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

struct AnswerWorld {
    explicit AnswerWorld(StubVersion version) : sim(system, version) {
        auto w = std::make_unique<FlightGearWorld>();
        world = w.get();
        sim.Stub().SetWorld(std::move(w));
        sim.Stub().notice = [](const std::string&) {};
        link.Attach(system, system);
        OpenSimulatorLink(link, VersionName(version), sim.Window(), Settings());
    }
    HeadlessSystem system;
    InProcessSimulator sim;
    FlightGearWorld* world = nullptr;
    SimLink link;
    AircraftState aircraft;
};

AnswerWorld& WorldOf(int index) {
    static const StubVersion kVersions[3] = {StubVersion::FS6, StubVersion::FS98,
                                             StubVersion::FS2000};
    static AnswerWorld* worlds[3] = {};
    if (!worlds[index]) worlds[index] = new AnswerWorld(kVersions[index]);
    return *worlds[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool framed = (data[0] & 1) != 0;
    AnswerWorld& w = WorldOf(((data[0] >> 1) & 3) % 3);
    const size_t piece = 1 + (data[0] >> 3);
    const size_t numbers = FlightGearWorld::Reads().size();
    const size_t texts = FlightGearWorld::TextReads().size();
    const size_t properties = numbers + texts;

    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    uint64_t sequence = 1;
    if (framed) {
        std::string out;
        size_t lines = 0;
        uint64_t s = sequence;
        for (char c : bytes) {
            out += c;
            if (c == '\n' && ++lines == properties) {
                out += std::to_string(s++) + "\r\n";
                lines = 0;
            }
        }
        bytes = out;
    }

    AnswerReader reader(numbers, texts);
    FlightGearLink::Answer a;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Take(bytes.data() + at, std::min(piece, bytes.size() - at));
        std::string why;
        AnswerReader::Result r;
        while ((r = reader.Next(sequence, a.values, a.missing, a.texts, why)) ==
               AnswerReader::Result::Answer) {
            a.round = sequence++;
            a.connection = 1;
            SimStub& stub = w.sim.Stub();
            if (w.world->Take(stub, a)) {
                stub.Publish();
                ReadSimulatorState(w.link, w.aircraft);
                w.world->Selected(stub);
            }
        }
        if (r == AnswerReader::Result::Garbage) return 0;
    }
    return 0;
}
