/*
 * Keeps a TCP connection to FlightGear on a thread of its own, asks for a fixed list of properties
 * over and over, and sends changed selections along. Run connects and reconnects, Converse
 * exchanges requests and answers, and AnswerReader cuts the received bytes into answers. Other
 * threads see only copies: the latest answer, the selections, the figures and the stop flag are
 * shared under one mutex, which is not held during network calls. A failed connection discards the
 * latest answer.
 */
#include "simstub/flightgear_link.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "navdata/format.h"

namespace volmira::stub {
namespace {

// The message in Reason says "within a second", so the two must change together.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kRetryMs = 500;
constexpr int kUnresolvedRetryMs = 5000;  // a name that did not resolve is asked for less often
constexpr size_t kInFlight = 2;           // requests on their way at a time
constexpr size_t kMostLine = 256;         // longer lines are garbage

// Empty is a valid answer that is marked as missing, while Garbage ends the connection.
enum class Value { Number, Empty, Garbage };

// A property value: decimal text (nan and inf included: the world judges them), true or false,
// or nothing at all.
Value ParseValue(const std::string& text, double& value) {
    // An empty text leaves NaN as the value, so a missing number cannot pass for 0.
    value = std::numeric_limits<double>::quiet_NaN();
    if (text.empty()) return Value::Empty;
    if (text == "true" || text == "false") {
        value = text == "true" ? 1 : 0;
        return Value::Number;
    }
    if (text.size() > kMostLine) return Value::Garbage;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: "12.5" is a number, "12.5ft" is garbage.
    return end == text.c_str() + text.size() ? Value::Number : Value::Garbage;
}

// The start of a line for a message: printable, and not too long.
std::string Quoted(const std::string& line) {
    std::string out;
    for (char c : line.substr(0, 40))
        out += c >= ' ' && c < 127 ? c : '?';
    return "\"" + out + (line.size() > 40 ? "...\"" : "\"");
}

std::string Reason(ConnectError e, const std::string& host, uint16_t port) {
    const std::string where = Format("%s port %d", host.c_str(), static_cast<int64_t>(port));
    switch (e) {
        case ConnectError::Unresolved:
            return "the host name " + host + " does not resolve";
        case ConnectError::TimedOut:
            return "no answer from " + where + " within a second";
        default:
            return "nobody answers at " + where;
    }
}

}  // namespace

// Reads one answer: a line for each property, a line for each text, then the sequence number. With
// 3 properties and 1 text, the fifth line is the number. The line count and the values so far are
// kept between calls, so an answer may arrive in pieces; More means that no full line is left.
AnswerReader::Result AnswerReader::Next(uint64_t sequence, std::vector<double>& values,
                                        std::vector<bool>& missing, std::vector<std::string>& texts,
                                        std::string& why) {
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end == std::string::npos) {
            // Stops a line without an end from filling memory. Complete lines get their length
            // check further down.
            if (pending_.size() <= kMostLine) return Result::More;
            why = "a line longer than 256 characters";
            return Result::Garbage;
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        // Without this, the carriage return would make each number garbage.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lines_ < properties_) {
            double v = 0;
            const Value kind = ParseValue(line, v);
            if (kind == Value::Garbage) {
                why = "an answer that is not a number: " + Quoted(line);
                return Result::Garbage;
            }
            values_.push_back(v);
            missing_.push_back(kind == Value::Empty);
            ++lines_;
            continue;
        }
        if (lines_ < properties_ + texts_) {
            if (line.size() > kMostLine) {
                why = "a line longer than 256 characters";
                return Result::Garbage;
            }
            textValues_.push_back(line);
            ++lines_;
            continue;
        }
        // The frame: the sequence number set at the start of the request.
        lines_ = 0;
        // Only the number at the end proves that the lines belong to this request. One line too
        // many or too few would shift values to the wrong properties, so a mismatch rejects the
        // whole answer.
        if (line != std::to_string(sequence)) {
            why = Format("an answer out of step (its last line %s, not the request's number %s)",
                         Quoted(line).c_str(), std::to_string(sequence).c_str());
            values_.clear();
            missing_.clear();
            textValues_.clear();
            return Result::Garbage;
        }
        values.swap(values_);
        missing.swap(missing_);
        texts.swap(textValues_);
        // After the swap these hold the caller's old contents, which must not run into the next
        // answer.
        values_.clear();
        missing_.clear();
        textValues_.clear();
        return Result::Answer;
    }
}

FlightGearLink::FlightGearLink(std::string host, uint16_t port, std::vector<std::string> properties,
                               std::vector<std::string> texts)
    : host_(std::move(host)),
      port_(port),
      properties_(std::move(properties)),
      texts_(std::move(texts)) {
    // Started in the body, when the members Run uses are initialised. The thread holds this, so
    // the object must stay where it is.
    thread_ = std::thread([this] { Run(); });
}

FlightGearLink::~FlightGearLink() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // The lock is released before the join, because Run needs the mutex to see stop_; holding it
    // here would block both threads for good.
    thread_.join();
}

// Splits HOST:PORT or [IPV6]:PORT: "[::1]:5401" gives "::1" and 5401. Host and port are written
// only on success, and why may be null.
bool FlightGearLink::ParseAddress(const std::string& text, std::string& host, uint16_t& port,
                                  std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::string name, digits;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos || close == 1) return fail("no address between [ and ]");
        if (close + 1 >= text.size() || text[close + 1] != ':')
            return fail("no :PORT after the address in brackets");
        name = text.substr(1, close - 1);
        digits = text.substr(close + 2);
        // Hexadecimal groups, perhaps an IPv4 address at the end, perhaps a zone after a %.
        if (name.substr(0, name.find('%')).find_first_not_of("0123456789abcdefABCDEF:.") !=
            std::string::npos)
            return fail("not an IPv6 address between [ and ]: " + name);
    } else {
        // The last colon is taken, so "::1:5401" leaves "::1" as the name and is refused by the
        // colon test instead of being split wrongly.
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) return fail("no :PORT");
        name = text.substr(0, colon);
        digits = text.substr(colon + 1);
        if (name.find(':') != std::string::npos)
            return fail("an IPv6 address goes in brackets, as in [::1]:5401");
        if (name.empty()) return fail("no host before :PORT");
    }
    // Five digits at most keep strtol from overflowing, and the digit test refuses the signs and
    // blanks it would accept. "99999" gets past here and fails the range test.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return fail("the port is not a number from 1 to 65535");
    const long p = std::strtol(digits.c_str(), nullptr, 10);
    if (p < 1 || p > 65535) return fail("the port is not a number from 1 to 65535");
    host = name;
    port = static_cast<uint16_t>(p);
    return true;
}

std::optional<FlightGearLink::Answer> FlightGearLink::Latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, empty before the first answer and after a failed connection.
    return latest_;
}

void FlightGearLink::Set(const std::string& property, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Selection& s : selections_)
        if (s.property == property) {
            // Setting the same value again sends nothing, but it does not cancel a send still
            // waiting: a change from A to B and back before the next request sends A.
            if (s.value != value) s.pending = true;
            s.value = value;
            return;
        }
    selections_.push_back({property, value, true});
}

// Records a value without sending it, and cancels a waiting send for that property. The value
// still goes out after a reconnect, when all selections become pending.
void FlightGearLink::Note(const std::string& property, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Selection& s : selections_)
        if (s.property == property) {
            s.value = value;
            s.pending = false;
            return;
        }
    selections_.push_back({property, value, false});
}

FlightGearLink::Figures FlightGearLink::Stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

void FlightGearLink::RestartMaxima() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the maxima start again; the mean and the counters run on.
    figures_.maxRoundTripMs = figures_.maxGapMs = 0;
}

void FlightGearLink::Run() {
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    };
    while (!stopping()) {
        ConnectError error = ConnectError::None;
        // Connecting can take the full time-out, so it happens without the mutex and callers of
        // Latest or Set do not wait for it.
        std::unique_ptr<TcpConnection> connection =
            ConnectTcp(host_, port_, kConnectTimeoutMs, &error);
        int retryMs = kRetryMs;
        if (!connection) {
            Failed(Reason(error, host_, port_));
            if (error == ConnectError::Unresolved) retryMs = kUnresolvedRetryMs;
        } else {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++figures_.connections;
                figures_.connected = true;
                // A new connection may be a new FlightGear: the whole present state again.
                for (Selection& s : selections_)
                    s.pending = true;
            }
            // Converse returns only when the connection has failed or the thread should stop; an
            // empty reason means stop.
            Failed(Converse(*connection));
        }
        // Waits in slices of 50 ms so that a stop is noticed soon: 500 ms is ten slices. A lost
        // connection waits too, not only a refused one.
        for (int waited = 0; waited < retryMs && !stopping(); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void FlightGearLink::Failed(const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (why.empty()) return;  // stopped
    // Old values must not pass for present ones once the connection is gone.
    latest_.reset();
    figures_.connected = false;
    ++figures_.failures;
    figures_.failure = why;
}

// Values only, one a line, no prompts; then requests and answers until the connection fails.
std::string FlightGearLink::Converse(TcpConnection& connection) {
    const std::string closed = "FlightGear closed the connection";
    if (!connection.Send("data\r\n")) return closed;
    // A new reader for each connection, so half an answer from the last one cannot mix with the
    // new lines.
    AnswerReader reader(properties_.size(), texts_.size());
    std::deque<InFlight> sent;
    // The first gap is counted from the start of the conversation.
    Clock::time_point lastByte = Clock::now(), lastAnswer = lastByte;
    char buffer[4096];
    std::vector<double> values;
    std::vector<bool> missing;
    std::vector<std::string> texts;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return "";
        }
        // Two requests on their way, so that FlightGear, which answers a request a frame or
        // two after it came, has the next one at hand.
        while (sent.size() < kInFlight)
            if (!SendRequest(connection, sent)) return closed;
        // The 100 ms limit also sets how soon the loop looks at stop_ again. Below zero is a lost
        // connection, zero is no data yet.
        const int n = connection.Receive(buffer, sizeof buffer, 100);
        const Clock::time_point now = Clock::now();
        if (n < 0) return closed;
        if (n == 0) {
            // Silence is measured from the last byte, not the last answer, so a slow answer that
            // keeps arriving does not count.
            if (now - lastByte >= std::chrono::milliseconds(kSilenceMs))
                return Format("no byte from FlightGear for %d s", int64_t{kSilenceMs / 1000});
            continue;
        }
        lastByte = now;
        reader.Take(buffer, static_cast<size_t>(n));
        std::string why;
        // One receive may complete several answers. They come in the order of the requests, so
        // each is checked against the oldest one in flight. Two answers completed together share
        // the same time, and the second gets a gap of 0.
        for (AnswerReader::Result r;
             !sent.empty() && (r = reader.Next(sent.front().sequence, values, missing, texts,
                                               why)) != AnswerReader::Result::More;) {
            if (r == AnswerReader::Result::Garbage) return why;
            const double roundTrip =
                std::chrono::duration<double, std::milli>(now - sent.front().at).count();
            const double gap = std::chrono::duration<double, std::milli>(now - lastAnswer).count();
            lastAnswer = now;
            sent.pop_front();
            Answered(std::move(values), std::move(missing), std::move(texts), roundTrip, gap);
            // Vectors that were moved from have unspecified contents, so they are cleared before
            // the next use.
            values.clear();
            missing.clear();
            texts.clear();
        }
    }
}

// The sequence number first, the selections waiting, a get of every property, and the sequence
// number read back: one request, answered a line a get.
bool FlightGearLink::SendRequest(TcpConnection& connection, std::deque<InFlight>& sent) {
    std::string request;
    InFlight f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The counter runs on across connections, so a number is not used again after a reconnect.
        f.sequence = ++sequence_;
        request = Format("set %s %s\r\n", kSequenceProperty, std::to_string(f.sequence).c_str());
        for (Selection& s : selections_)
            if (s.pending) {
                request += "set " + s.property + " " + s.value + "\r\n";
                // Cleared before the send is known to have worked. If it fails, the connection
                // ends and Run marks every selection as pending again, so nothing is lost.
                s.pending = false;
            }
    }
    // The order of the gets is the order AnswerReader expects: properties, texts, then the
    // sequence number. Changing it here alone would put values in the wrong places.
    for (const std::string& p : properties_)
        request += "get " + p + "\r\n";
    for (const std::string& p : texts_)
        request += "get " + p + "\r\n";
    request += Format("get %s\r\n", kSequenceProperty);
    f.at = Clock::now();
    // Recorded with its send time, from which Converse works out the round trip.
    sent.push_back(f);
    return connection.Send(request);
}

void FlightGearLink::Answered(std::vector<double>&& values, std::vector<bool>&& missing,
                              std::vector<std::string>&& texts, double roundTripMs, double gapMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted first, because the mean divides by it; the mean covers all rounds since the link was
    // made, over all connections.
    ++figures_.rounds;
    roundTripSumMs_ += roundTripMs;
    figures_.lastRoundTripMs = roundTripMs;
    figures_.meanRoundTripMs = roundTripSumMs_ / static_cast<double>(figures_.rounds);
    figures_.maxRoundTripMs = std::max(figures_.maxRoundTripMs, roundTripMs);
    figures_.maxGapMs = std::max(figures_.maxGapMs, gapMs);
    // The answer carries its time and the round and connection counts, by which a reader can tell
    // a new answer from one already seen.
    latest_ = Answer{std::move(values), std::move(missing), std::move(texts),
                     Clock::now(),      figures_.rounds,    figures_.connections};
}

}  // namespace volmira::stub
