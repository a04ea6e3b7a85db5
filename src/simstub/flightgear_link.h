// A link to a running FlightGear through its telnet property interface. A thread of its own
// keeps asking for a fixed list of properties (all of them in one request, two requests on
// their way at a time) and keeps the latest answer; property values to set go out with the
// next request. Nothing here waits on
// FlightGear: the latest answer and its age are there to be taken at any time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "simstub/tcp_connection.h"

namespace volmira::stub {

class FlightGearLink {
  public:
    using Clock = std::chrono::steady_clock;

    struct Answer {
        std::vector<double> values;  // one per property asked for, in that order
        Clock::time_point received;
        uint64_t round = 0;  // how many answers came before this one, plus one
    };

    struct Figures {
        uint64_t rounds = 0;    // answers received
        uint64_t failures = 0;  // connections lost, refused, or closed for garbage
        double lastRoundTripMs = 0, meanRoundTripMs = 0, maxRoundTripMs = 0;
    };

    // Properties read as numbers; "true" and "false" read as 1 and 0.
    FlightGearLink(std::string host, uint16_t port, std::vector<std::string> properties);
    ~FlightGearLink();
    FlightGearLink(const FlightGearLink&) = delete;
    FlightGearLink& operator=(const FlightGearLink&) = delete;

    // "HOST:PORT" into its parts; false when it is not one.
    static bool ParseAddress(const std::string& text, std::string& host, uint16_t& port);

    // The latest answer; none before the first one and after a failure until a new one.
    std::optional<Answer> Latest() const;
    // Sets the property with the next request (a later value for the same property replaces an
    // earlier one that has not gone out yet). A set whose request is not answered, because the
    // connection was lost, goes out again on the next connection unless a later value came.
    void Set(const std::string& property, const std::string& value);
    Figures Stats() const;
    const std::string& Host() const { return host_; }
    uint16_t Port() const { return port_; }

  private:
    using Sets = std::vector<std::pair<std::string, std::string>>;
    // A request on its way: when it went, and the sets it carried.
    struct InFlight {
        Clock::time_point at;
        Sets sets;
    };

    void Run();
    bool SendRequest(TcpConnection& connection, std::deque<InFlight>& sent);
    bool Exchange(TcpConnection& connection, std::string& pending, std::deque<InFlight>& sent);
    void RequeueUnanswered(const std::deque<InFlight>& sent);

    const std::string host_;
    const uint16_t port_;
    const std::vector<std::string> properties_;
    mutable std::mutex mutex_;
    std::optional<Answer> latest_;
    Sets sets_;
    Figures figures_;
    double roundTripSumMs_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace volmira::stub
