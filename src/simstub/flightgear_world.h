// FlightGear behind the stand-in's data block: the state comes from the latest answer of the
// link (never older than a second: after that the simulator has stopped answering), and the
// autopilot and radio selections written into the block go to FlightGear's generic autopilot
// and radios. The table of the properties is kFlightGearReads and kFlightGearWrites in the
// source file (and in the README).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "simstub/flightgear_link.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {

class FlightGearWorld : public World {
  public:
    FlightGearWorld(const std::string& host, uint16_t port);

    void Advance(SimStub& stub, double realSeconds) override;
    void Selected(SimStub& stub) override;
    bool Answering() const override { return answering_; }
    std::string Describe() const override;

    FlightGearLink& Link() { return *link_; }
    // The ground speed FlightGear reports (the data block has none), knots.
    double GroundSpeedKt() const { return groundSpeedKt_; }

  private:
    void Send(const std::string& property, const std::string& value);
    void SayOnce(SimStub& stub, const std::string& key, const std::string& text);
    void WatchSpeed(SimStub& stub, const std::vector<double>& v, double wallSeconds);

    std::unique_ptr<FlightGearLink> link_;
    bool answering_ = false;
    uint64_t round_ = 0;
    double groundSpeedKt_ = 0;
    double timeFactorRead_ = 1;
    double timeFactorSent_ = -1;  // sent and not yet read back (-1: none)
    double speedTargetKt_ = 0;
    std::map<std::string, std::string> sent_;
    std::set<std::string> said_;
    double shortOfSpeedSeconds_ = 0;
    FlightGearLink::Clock::time_point lastAdvance_{};
};

}  // namespace volmira::stub
