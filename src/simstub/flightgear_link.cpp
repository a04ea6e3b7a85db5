#include "simstub/flightgear_link.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace volmira::stub {
namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 1000;  // an answer later than this is a simulator that stopped
constexpr int kRetryMs = 500;
constexpr size_t kInFlight = 2;    // requests on their way at a time
constexpr size_t kMostLine = 256;  // longer lines are garbage

// A property value as a number: decimal text, or true/false.
bool ParseValue(const std::string& text, double& value) {
    if (text == "true") {
        value = 1;
        return true;
    }
    if (text == "false") {
        value = 0;
        return true;
    }
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

FlightGearLink::FlightGearLink(std::string host, uint16_t port, std::vector<std::string> properties)
    : host_(std::move(host)), port_(port), properties_(std::move(properties)) {
    thread_ = std::thread([this] { Run(); });
}

FlightGearLink::~FlightGearLink() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    thread_.join();
}

bool FlightGearLink::ParseAddress(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string digits = text.substr(colon + 1);
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long p = std::strtol(digits.c_str(), nullptr, 10);
    if (p < 1 || p > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(p);
    return true;
}

std::optional<FlightGearLink::Answer> FlightGearLink::Latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
}

void FlightGearLink::Set(const std::string& property, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : sets_)
        if (s.first == property) {
            s.second = value;
            return;
        }
    sets_.emplace_back(property, value);
}

FlightGearLink::Figures FlightGearLink::Stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

void FlightGearLink::Run() {
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    };
    while (!stopping()) {
        std::unique_ptr<TcpConnection> connection = ConnectTcp(host_, port_, kConnectTimeoutMs);
        // Values only, one a line, no prompts.
        if (connection && connection->Send("data\r\n")) {
            std::string pending;
            std::deque<InFlight> sent;
            while (!stopping() && Exchange(*connection, pending, sent)) {
            }
            RequeueUnanswered(sent);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            latest_.reset();
            ++figures_.failures;
        }
        for (int waited = 0; waited < kRetryMs && !stopping(); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The sets waiting, then a get of every property: one request, answered a line a get.
bool FlightGearLink::SendRequest(TcpConnection& connection, std::deque<InFlight>& sent) {
    std::string request;
    InFlight f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [property, value] : sets_)
            request += "set " + property + " " + value + "\r\n";
        f.sets.swap(sets_);
    }
    for (const std::string& p : properties_)
        request += "get " + p + "\r\n";
    f.at = Clock::now();
    sent.push_back(std::move(f));
    return connection.Send(request);
}

// The sets of the requests that got no answer may not have reached FlightGear: they wait again,
// in the order they went, before those that came since; a value that came since for the same
// property is the later one and stays. (Setting a value FlightGear already has does no harm.)
void FlightGearLink::RequeueUnanswered(const std::deque<InFlight>& sent) {
    auto find = [](Sets& sets, const std::string& property) {
        return std::find_if(sets.begin(), sets.end(),
                            [&](const auto& s) { return s.first == property; });
    };
    Sets again;
    for (const InFlight& f : sent)
        for (const auto& set : f.sets) {
            auto same = find(again, set.first);
            if (same != again.end())
                same->second = set.second;
            else
                again.push_back(set);
        }
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(again, [&](const auto& set) { return find(sets_, set.first) != sets_.end(); });
    sets_.insert(sets_.begin(), std::make_move_iterator(again.begin()),
                 std::make_move_iterator(again.end()));
}

// Two requests are on their way at a time, so that FlightGear, which answers a request a frame
// or two after it came, has the next one at hand: the answer to the oldest is read.
bool FlightGearLink::Exchange(TcpConnection& connection, std::string& pending,
                              std::deque<InFlight>& sent) {
    while (sent.size() < kInFlight)
        if (!SendRequest(connection, sent)) return false;
    std::vector<double> values;
    values.reserve(properties_.size());
    const Clock::time_point deadline =
        sent.front().at + std::chrono::milliseconds(kAnswerTimeoutMs);
    char buffer[4096];
    while (values.size() < properties_.size()) {
        const size_t end = pending.find('\n');
        if (end == std::string::npos) {
            if (pending.size() > kMostLine) return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            const int n = connection.Receive(
                buffer, sizeof buffer, static_cast<int>(std::min<int64_t>(left.count(), 100)));
            if (n < 0) return false;
            pending.append(buffer, static_cast<size_t>(n));
            continue;
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        double v = 0;
        if (!ParseValue(line, v)) return false;
        values.push_back(v);
    }
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - sent.front().at).count();
    sent.pop_front();
    std::lock_guard<std::mutex> lock(mutex_);
    ++figures_.rounds;
    roundTripSumMs_ += ms;
    figures_.lastRoundTripMs = ms;
    figures_.meanRoundTripMs = roundTripSumMs_ / static_cast<double>(figures_.rounds);
    figures_.maxRoundTripMs = std::max(figures_.maxRoundTripMs, ms);
    latest_ = Answer{std::move(values), now, figures_.rounds};
    return true;
}

}  // namespace volmira::stub
