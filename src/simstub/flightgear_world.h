// FlightGear behind the stand-in's data block: the state comes from the latest answer of the
// link, and the autopilot and radio selections written into the block go to FlightGear's
// generic autopilot and radios. The table of the properties is kFlightGearReads and
// kFlightGearWrites in the source file (and in docs/flightgear.md).
//
// The block is served only while the latest answer is less than a second old (fresh); after
// that the data is stale, and the FS6IPC service answers 0 until the next answer comes, while
// the link keeps its connection. Without a connection FlightGear is dead. Every answer is
// checked before it is taken: each value against its physical range; an answer that fails is
// not taken (not answering). A property FlightGear does not have is named once; a standard one
// stands in for it where one serves, otherwise the block gets 0.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "simstub/flightgear_link.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {

class FlightGearWorld : public World {
  public:
    // What the link's latest answer makes of the block.
    enum class Status { Dead, Fresh, Stale, Rejected };

    FlightGearWorld(const std::string& host, uint16_t port);
    // Without a link: answers are given by Take (the fuzz target).
    FlightGearWorld();
    ~FlightGearWorld() override;

    void Advance(SimStub& stub, double realSeconds) override;
    void Selected(SimStub& stub) override;
    bool Answering() const override { return status_ == Status::Fresh; }
    std::string Describe() const override;

    // Takes one answer of the link into the stand-in's state; false (and nothing taken) when
    // it fails its checks, said once.
    bool Take(SimStub& stub, const FlightGearLink::Answer& answer);

    FlightGearLink& Link() { return *link_; }
    Status CurrentStatus() const { return status_; }
    // The ground speed FlightGear reports (the data block has none), knots.
    double GroundSpeedKt() const { return groundSpeedKt_; }
    // FlightGear's simulated time (/sim/time/elapsed-sec) and indicated airspeed of the latest
    // answer taken.
    double SimulatedSeconds() const { return elapsedSeconds_; }
    double IndicatedAirspeedKt() const { return indicatedKt_; }
    // The oldest the data was in a spell of stale data, seconds (the spell going on included).
    double LongestStaleSeconds() const;

    // The properties read, in the order of the request (for the tests): the numbers, then the
    // texts (the autopilot's locks).
    static std::vector<std::string> Reads();
    static std::vector<std::string> TextReads();

  private:
    void Send(const std::string& property, const std::string& value);
    void SayOnce(SimStub& stub, const std::string& key, const std::string& text);
    void WatchLink(SimStub& stub);
    void WatchSpeed(SimStub& stub, const std::vector<double>& v, double simulatedSeconds);
    void ReadBack(SimStub& stub, const FlightGearLink::Answer& answer);
    void SteerAltitude(double altitudeFt);

    std::unique_ptr<FlightGearLink> link_;
    Status status_ = Status::Dead;
    std::string why_;  // of Dead and Rejected
    uint64_t round_ = 0;
    double groundSpeedKt_ = 0;
    double elapsedSeconds_ = 0, indicatedKt_ = 0;
    double timeFactorRead_ = 1;
    double timeFactorSent_ = -1;  // sent and not yet read back (-1: none)
    double speedTargetKt_ = 0;
    bool speedLock_ = false;
    // The autopilot read back on the first answer of each connection until the selections have
    // gone out (then they are sent again on each connection instead).
    uint64_t readBackConnection_ = 0;
    bool selectionsSent_ = false;
    // The altitude hold selected: its target, the size of its vertical speed (0: the generic
    // autopilot's own), the side of the target when it was selected (+1 above), and whether
    // it has been captured.
    bool altitudeHold_ = false, captured_ = false;
    double altitudeTargetFt_ = 0, vsFpm_ = 0, climbSign_ = 1;
    std::set<std::string> said_;
    std::vector<std::string> lacking_;  // the properties the latest answer lacks, as said
    double shortOfSpeedSeconds_ = 0;
    double lastElapsed_ = -1;
    // The link as last seen: its failures and connections, and whether this spell was said.
    uint64_t failuresSeen_ = 0, connectionsSeen_ = 0;
    bool failureSaid_ = false;
    // Stale spells: when the latest answer came, the longest spell (the data's age at its end),
    // how many, when one was last said and how many there were then.
    FlightGearLink::Clock::time_point lastReceived_{}, staleSaid_{};
    double longestStaleSeconds_ = 0;
    uint64_t staleSpells_ = 0, staleSpellsSaid_ = 0;
};

}  // namespace volmira::stub
