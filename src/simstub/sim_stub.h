// The stand-in simulator: a world behind its data block (a kinematic flight model with an
// autopilot that obeys the data block, wind layers, magnetic variation, clock, ground state and
// time acceleration; or a link to FlightGear); its 64 KiB global data block in the offsets and
// encodings of one version; the FS6IPC service on that block with faults on request; a record
// of the writes it received; and a small text command language for its state (the console's
// "sim" commands and the fsstub control channel).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simstub/fs6ipc_service.h"
#include "simstub/stub_layout.h"

namespace volmira::stub {

struct WindLayer {
    double directionTrue = 0;  // degrees, where the wind comes from
    double speedKt = 0;
    double baseM = 0;     // metres; always 0 for the surface
    double ceilingM = 0;  // metres
};

struct StubState {
    double latitude = 47.4647;  // degrees, north positive
    double longitude = 8.5492;  // degrees, east positive
    double altitudeFt = 5000;
    double headingTrue = 90;  // [0, 360)
    double tasKt = 250;
    double vsFpm = 0;
    double magvarEast = 2;  // degrees, east positive: magnetic = true - magvar
    // [0] surface (base 0), [1]..[3] layers 1 to 3.
    std::array<WindLayer, 4> wind{
        {{0, 0, 0, 1000}, {0, 0, 1000, 3000}, {0, 0, 3000, 6000}, {0, 0, 6000, 12000}}};
    double clockSeconds = 12 * 3600;  // since midnight
    bool onGround = false;
    double timeFactor = 1;  // simulated seconds per real second; 0 holds everything
};

enum class Fault { None, Late, Zero, Silent, Closed };
const char* FaultName(Fault fault);

struct WriteRecord {
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

// The autopilot's selections as the block holds them, decoded.
struct AutopilotSelection {
    bool master = false, headingHold = false, altitudeHold = false;
    bool speedHold = false, machHold = false, autothrottle = false;
    double headingMag = 0;  // degrees
    double altitudeFt = 0;
    std::optional<double> vsFpm;  // none on FS6
    double speedKt = 0;           // indicated
    double mach = 0;
};

class SimStub;

// What is behind the data block: it moves the stand-in's state on and takes the autopilot and
// radio selections written into the block.
class World {
  public:
    virtual ~World() = default;
    // realSeconds of wall time have passed: bring the state up to date.
    virtual void Advance(SimStub& stub, double realSeconds) = 0;
    // Items of the block were written (the world takes what changed).
    virtual void Selected(SimStub&) {}
    // False while the simulator behind does not answer: the FS6IPC service fails then.
    virtual bool Answering() const { return true; }
    // Lines for the stand-in's printed state (none for the kinematic model).
    virtual std::string Describe() const { return {}; }
};

// The kinematic model of this file's SimStub: it flies the state by the block's autopilot.
class KinematicWorld : public World {
  public:
    void Advance(SimStub& stub, double realSeconds) override;
};

class SimStub {
  public:
    static constexpr double kTurnRateDegPerSec = 3.0;
    static constexpr double kFixedVsFpm = 1500.0;  // FS6, or a vertical speed value of 0
    static constexpr double kSpeedChangeKtPerSec = 2.0;

    explicit SimStub(StubVersion version);

    StubVersion Version() const { return version_; }
    StubState& State() { return state_; }
    const StubState& State() const { return state_; }
    // Writes the state into the block (after the state was changed directly).
    void Publish();

    uint8_t* Block() { return block_.data(); }
    const uint8_t* Block() const { return block_.data(); }

    // The world moves on by realSeconds (the kinematic model flies realSeconds times the time
    // factor), then the state is written into the block.
    void Step(double realSeconds);
    // The kinematic model flies the state for that many simulated seconds.
    void Fly(double seconds);

    // What is behind the block (the kinematic model until another is set).
    void SetWorld(std::unique_ptr<World> world);
    World& CurrentWorld() { return *world_; }
    // Something the world wants the user to know (said once by the world): to the host's log
    // and window.
    std::function<void(const std::string&)> notice;
    void Notice(const std::string& text) {
        if (notice) notice(text);
    }

    // Carries out one FS6IPC batch on the block (no faults applied: the host applies them).
    // Writes into state items change the state; written records are kept when recording.
    BatchResult Serve(uint8_t* view, size_t viewSize);

    Fault fault = Fault::None;
    uint32_t lateMs = 2000;  // how late a late answer comes (past the client's time-out)

    bool recordWrites = false;
    size_t maxRecordedWrites = 10000;  // the oldest are dropped beyond it
    std::vector<WriteRecord> TakeWrites();

    // A raw value stored little-endian into the block, as an FS6IPC write would. False when
    // it does not fit in the block.
    bool PutRaw(uint32_t offset, uint32_t size, uint64_t value);
    // The item's raw value in the block (sign-extended where the item is signed).
    std::optional<int64_t> RawValueOf(Item item) const;
    AutopilotSelection Autopilot() const;

    // The wind at the aircraft (from the layers): speed in knots, direction true.
    WindLayer WindAtAircraft() const;
    // The module variables of the simulator's module interface: 343 wind speed at the
    // aircraft (knots), 344 wind direction at the aircraft (degrees, magnetic).
    double ModuleVariable(uint32_t token) const;

    // One text command: set NAME=VALUE..., raw OFFSET SIZE VALUE, fault NAME [MS], print,
    // writes. False with the reason in reply when it cannot be carried out.
    bool Command(const std::string& line, std::string& reply);
    std::string PrintText() const;
    std::string WritesText();  // the recorded writes, one a line; the record is emptied

  private:
    void ReadStateItems(uint32_t offset, uint32_t size);
    void Put(Item item, int64_t value);
    std::optional<int64_t> Get(Item item) const;
    bool CommandSet(const std::vector<std::string>& words, std::string& reply);
    bool CommandRaw(const std::vector<std::string>& words, std::string& reply);
    bool CommandFault(const std::vector<std::string>& words, std::string& reply);

    StubVersion version_;
    StubState state_;
    std::array<uint8_t, kBlockSize> block_{};
    std::vector<WriteRecord> writes_;
    std::unique_ptr<World> world_;
};

}  // namespace volmira::stub
