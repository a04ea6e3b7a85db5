// A link to a running FlightGear through its telnet property interface. A thread of its own
// keeps asking for a fixed list of properties (all of them in one request, two requests on
// their way at a time) and keeps the latest answer; property values to set go out with the
// next request. Nothing here waits on FlightGear: the latest answer and its age are there to be
// taken at any time.
//
// A slow FlightGear is not a dead one: the connection is kept for as long as bytes come, and a
// late answer is taken when it comes. The link connects again only when the connection closes,
// when something comes that is not an answer, or when no byte has come for 10 s. Each request
// sets a sequence number under /sim/volmira/ first and reads it back last, so that an answer
// with a line too many or too few is caught. The values set are the present state of the
// selections: every new connection sends all of them again, in the order they were first set,
// before its first get (a FlightGear that was restarted has forgotten them).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simstub/tcp_connection.h"

namespace volmira::stub {

// The answers of FlightGear's data mode as they come in: a line a get, the properties in the
// order asked (the numbers, then the texts), then the line of the request's sequence number. An
// empty line is a property that FlightGear does not have; "true" and "false" read as 1 and 0; a
// number's line that is not a number, a line longer than 256 characters, or a sequence number
// other than the one expected is not an answer (and the rest of the stream cannot be trusted).
class AnswerReader {
  public:
    enum class Result { More, Answer, Garbage };

    explicit AnswerReader(size_t properties, size_t texts = 0)
        : properties_(properties), texts_(texts) {}
    void Take(const char* bytes, size_t count) { pending_.append(bytes, count); }
    // The next whole answer, which must be the one of the request with that sequence number:
    // Answer with values (NaN where missing), missing and texts (empty where missing) filled,
    // More when it has not all come, Garbage with the reason.
    Result Next(uint64_t sequence, std::vector<double>& values, std::vector<bool>& missing,
                std::vector<std::string>& texts, std::string& why);

  private:
    const size_t properties_, texts_;
    std::string pending_;
    size_t lines_ = 0;  // lines of the answer being read
    std::vector<double> values_;
    std::vector<bool> missing_;
    std::vector<std::string> textValues_;
};

class FlightGearLink {
  public:
    using Clock = std::chrono::steady_clock;

    struct Answer {
        std::vector<double> values;      // one per property asked for, in that order
        std::vector<bool> missing;       // FlightGear has no such property (its value NaN)
        std::vector<std::string> texts;  // one per text property asked for (empty: none)
        Clock::time_point received;
        uint64_t round = 0;       // how many answers came before this one, plus one
        uint64_t connection = 0;  // the connection it came on (1 the first)
    };

    struct Figures {
        uint64_t rounds = 0;       // answers received
        uint64_t connections = 0;  // connections made
        uint64_t failures = 0;     // connections lost, refused, or closed for garbage
        std::string failure;       // why the latest failure happened
        bool connected = false;
        double lastRoundTripMs = 0, meanRoundTripMs = 0, maxRoundTripMs = 0;
        double maxGapMs = 0;  // the longest wait for an answer on a connection
    };

    static constexpr int kSilenceMs = 10000;  // no byte for this long: the connection is dead
    static constexpr const char* kSequenceProperty = "/sim/volmira/sequence";

    // Numbers are asked for in properties, texts (an autopilot's locks) in texts.
    FlightGearLink(std::string host, uint16_t port, std::vector<std::string> properties,
                   std::vector<std::string> texts = {});
    ~FlightGearLink();
    FlightGearLink(const FlightGearLink&) = delete;
    FlightGearLink& operator=(const FlightGearLink&) = delete;

    // "HOST:PORT", or "[ADDRESS]:PORT" for an IPv6 address, into its parts; false with the
    // reason in why when it is not one.
    static bool ParseAddress(const std::string& text, std::string& host, uint16_t& port,
                             std::string* why = nullptr);

    // The latest answer, however old; none before the first one and after a connection was
    // lost until a new one.
    std::optional<Answer> Latest() const;
    // Sets the property with the next request, and on every new connection after it. A later
    // value for the same property replaces the earlier one.
    void Set(const std::string& property, const std::string& value);
    // FlightGear has that value of the property already (it changed it itself): it is the
    // present state, sent again on a new connection, but not now.
    void Note(const std::string& property, const std::string& value);
    Figures Stats() const;
    // The longest round trip and wait for an answer from now on.
    void RestartMaxima();
    const std::string& Host() const { return host_; }
    uint16_t Port() const { return port_; }

  private:
    struct Selection {
        std::string property, value;
        bool pending = true;
    };
    // A request on its way: its sequence number and when it went.
    struct InFlight {
        uint64_t sequence;
        Clock::time_point at;
    };

    void Run();
    // One connection until it fails: why it ended.
    std::string Converse(TcpConnection& connection);
    bool SendRequest(TcpConnection& connection, std::deque<InFlight>& sent);
    void Answered(std::vector<double>&& values, std::vector<bool>&& missing,
                  std::vector<std::string>&& texts, double roundTripMs, double gapMs);
    void Failed(const std::string& why);

    const std::string host_;
    const uint16_t port_;
    const std::vector<std::string> properties_, texts_;
    mutable std::mutex mutex_;
    std::optional<Answer> latest_;
    std::vector<Selection> selections_;  // in the order first set
    uint64_t sequence_ = 0;
    Figures figures_;
    double roundTripSumMs_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace volmira::stub
