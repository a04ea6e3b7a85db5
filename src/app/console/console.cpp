/*
 * Runs a console session in which text lines become command calls and simulated time moves in
 * exact steps. Run reads lines and hands them to Execute, which splits each with ParseConsoleLine
 * and calls the handler registered under its first word. Handlers come back into the Console to
 * print, report failure or call Advance, which keeps the clock, the simulator and the timers at
 * the same moment.
 */
#include "console.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/ticks.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// The table is a local static, built on first use, because registrars in other source files may
// run before this file's own statics are initialised.
std::map<std::string, ConsoleCommand>& Table() {
    static std::map<std::string, ConsoleCommand> table;
    return table;
}

}  // namespace

const std::map<std::string, ConsoleCommand>& ConsoleCommands() {
    return Table();
}

ConsoleCommandRegistrar::ConsoleCommandRegistrar(const char* name, const char* usage,
                                                 ConsoleHandler run) {
    // A second registration of the same name replaces the first without notice.
    Table()[name] = ConsoleCommand{name, usage, run};
}

bool ParseConsoleLine(const std::string& text, ConsoleLine& line) {
    std::string t = text;
    if (!t.empty() && t.back() == '\r') t.pop_back();
    // Cleared before the early return, so a blank or comment line leaves no words from the
    // previous call.
    line = ConsoleLine{};
    size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos || t[i] == '#') return false;
    size_t end = t.find_first_of(" \t", i);
    line.command = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
    // Just one blank is skipped: "echo  hi" gives the rest " hi" but the single argument "hi".
    if (end != std::string::npos) line.rest = t.substr(end + 1);
    for (size_t p = end; p != std::string::npos;) {
        const size_t start = t.find_first_not_of(" \t", p);
        if (start == std::string::npos) break;
        p = t.find_first_of(" \t", start);
        line.args.push_back(
            t.substr(start, p == std::string::npos ? std::string::npos : p - start));
    }
    return true;
}

Console::Console(Core& coreRef, HeadlessShell& shellRef, StandInAccess& simRef, std::ostream& out)
    : core(coreRef), shell(shellRef), sim(simRef), out_(out) {
    // The shell now points at a member of this object, so it must not read its clock after the
    // Console is destroyed.
    shell.clock = &clock_;
}

void Console::Print(const std::string& line) {
    out_ << line << '\n';
}

bool Console::Fail(const std::string& why) {
    Print("console: " + why);
    return false;
}

// Passes on just the time not yet flown: with flownTo_ at 1000, a call for 1250 flies 250 ms and a
// repeated call flies nothing.
void Console::FlyTo(int64_t ms) {
    if (ms > flownTo_) sim.Fly(static_cast<double>(ms - flownTo_));
    flownTo_ = ms;
}

// The clock goes from one firing to the next: each tick runs at the very time it is due.
void Console::Advance(int64_t ms) {
    const int64_t target = clock_.NowMs() + ms;
    while (!Ended()) {
        const std::optional<int64_t> next = shell.Timers().NextDue();
        if (!next || *next > target) break;
        // An overdue timer must not pull the clock back, hence the larger of the two times. The
        // flight comes before the firing so that the tick finds the aircraft where it is at that
        // moment.
        clock_.Set(std::max(*next, clock_.NowMs()));
        FlyTo(clock_.NowMs());
        shell.Timers().FireDue(clock_, [&](TimerId id) {
            FireTimer(core, id);
            if (id == TimerId::Nd) flightTrack.Record(core);
            return !Ended();
        });
    }
    clock_.Set(target);
    FlyTo(target);
}

bool Console::Execute(const std::string& text) {
    ConsoleLine line;
    if (!ParseConsoleLine(text, line)) return true;
    const auto& table = ConsoleCommands();
    auto it = table.find(line.command);
    if (it == table.end()) return Fail("unknown command: " + line.command);
    const bool ok = it->second.run(*this, line);
    out_.flush();
    return ok;
}

int Console::Run(std::istream& in) {
    bool failed = false;
    std::string text;
    // A failed command does not stop the session; it only changes the exit status.
    while (!Ended() && std::getline(in, text))
        if (!Execute(text)) failed = true;
    out_.flush();
    return failed ? 2 : 0;
}

bool WholeNumberArg(const std::string& text, int32_t& value) {
    try {
        value = ToInteger(text);
    } catch (const ConversionError&) {
        return false;
    }
    return true;
}

bool DecimalArg(const std::string& text, double& value) {
    try {
        value = ToDecimal(text);
    } catch (const ConversionError&) {
        return false;
    }
    return true;
}

std::string ConsoleNumber(double v) {
    // Half of the last printed digit: without this, -0.0000004 would print as "-0.000000".
    if (std::fabs(v) < 5e-7) v = 0.0;
    return Format("%.6f", v);
}

}  // namespace volmira
