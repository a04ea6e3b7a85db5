// The aircraft state, the simulator of the session, the clock, and the plain commands.
#include <cmath>

#include "console.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// Cuts a reply at its newlines, because Print adds one of its own. "a\n\nb\n" gives the three
// lines "a", "" and "b": blank lines inside are kept, a final newline adds none, and an empty
// reply prints nothing.
void PrintLines(Console& console, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        console.Print(text.substr(start, end - start));
        // Steps over the newline. After a last line without one, start becomes size + 1, which
        // also ends the loop.
        start = end + 1;
    }
}

bool CmdState(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("state takes no arguments");
    const AircraftState& a = console.core.aircraft;
    const std::pair<const char*, double> numbers[] = {
        {"trueHeading", a.trueHeading},     {"magHeading", a.magHeading},
        {"trueTrack", a.trueTrack},         {"magTrack", a.magTrack},
        {"driftAngle", a.driftAngle},       {"trueAirspeed", a.trueAirspeed},
        {"groundSpeed", a.groundSpeed},     {"windSpeed", a.windSpeed},
        {"windDirection", a.windDirection}, {"altitude", a.altitude},
        {"latitude", a.latitude},           {"longitude", a.longitude},
        {"verticalSpeed", a.verticalSpeed}, {"apHeading", a.apHeading},
    };
    for (const auto& [name, value] : numbers)
        console.Print(std::string(name) + " " + ConsoleNumber(value));
    console.Print(std::string("apAltitudeHold ") + (a.apAltitudeHold ? "1" : "0"));
    console.Print("apAltitude " + ConsoleNumber(a.apAltitude));
    console.Print("clockHour " + ConsoleNumber(a.clockHour));
    console.Print("clockMinute " + ConsoleNumber(a.clockMinute));
    console.Print("clockSecond " + ConsoleNumber(a.clockSecond));
    console.Print(std::string("onGround ") + (a.onGround ? "1" : "0"));
    return true;
}

// Only the first word is checked here; the simulator then gets line.rest whole, that word
// included. "sim set altitude=5000" sends "set altitude=5000", and the simulator judges the
// remainder itself.
bool CmdSim(Console& console, const ConsoleLine& line) {
    if (line.args.empty()) return console.Fail("sim needs set, raw, fault or print");
    const std::string& what = line.args[0];
    if (what != "set" && what != "raw" && what != "fault" && what != "print")
        return console.Fail("sim needs set, raw, fault or print, not " + what);
    std::string reply;
    // The same string carries the output on success and the reason on failure.
    if (!console.sim.Command(line.rest, reply)) return console.Fail(reply);
    PrintLines(console, reply);
    return true;
}

bool CmdWrites(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("writes takes no arguments");
    std::string reply;
    if (!console.sim.Command("writes", reply)) return console.Fail(reply);
    PrintLines(console, reply);
    return true;
}

bool CmdTick(Console& console, const ConsoleLine& line) {
    int32_t count = 1;
    if (line.args.size() > 1) return console.Fail("tick takes one count");
    if (line.args.size() == 1) {
        if (!WholeNumberArg(line.args[0], count))
            return console.Fail("tick needs a whole number: " + line.args[0]);
        if (count < 0) return console.Fail("tick needs a count of 0 or more");
    }
    // The interval is read anew on each pass, since a firing may change or stop the timer. A count
    // of 0 does nothing and succeeds, and a program that ends midway stops the loop without a
    // failure.
    for (int32_t i = 0; i < count && !console.Ended(); ++i) {
        const int interval = console.shell.TimerInterval(TimerId::Nd);
        if (interval <= 0) return console.Fail("the refresh timer does not run");
        // A step of one whole interval takes in one refresh wherever the clock stands between two
        // of them: with an interval of 100 and the next firing due at 100, a tick from 50 runs to
        // 150 and fires at 100. Other timers due in that span fire too.
        console.Advance(interval);
    }
    return true;
}

bool CmdRun(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 1) return console.Fail("run needs SECONDS");
    double seconds = 0;
    if (!DecimalArg(line.args[0], seconds))
        return console.Fail("run needs a number of seconds: " + line.args[0]);
    // Written as !(seconds >= 0) so that NaN, which fails every comparison, is refused as well.
    // The upper limit keeps the product below at 1e10 ms, which needs the 64-bit type.
    if (!(seconds >= 0) || seconds > 1e7) return console.Fail("run needs 0 to 1e7 seconds");
    // Fractions of a millisecond are cut off: 0.0015 seconds advances the clock by 1 ms.
    console.Advance(static_cast<int64_t>(seconds * 1000.0));
    return true;
}

bool CmdEcho(Console& console, const ConsoleLine& line) {
    // Printing rest instead of joining args keeps the spacing inside the text as it was typed.
    console.Print(line.rest);
    return true;
}

bool CmdQuit(Console& console, const ConsoleLine&) {
    // This only sets a flag; the loop in Console::Run sees it before reading another line. Words
    // after "quit" are ignored.
    console.RequestQuit();
    return true;
}

const ConsoleCommandRegistrar kState("state", "state", CmdState);
const ConsoleCommandRegistrar kSim("sim",
                                   "sim set NAME=VALUE... | raw OFFSET SIZE VALUE | fault "
                                   "late|zero|silent|close|none | print",
                                   CmdSim);
const ConsoleCommandRegistrar kWrites("writes", "writes", CmdWrites);
const ConsoleCommandRegistrar kTick("tick", "tick [N]", CmdTick);
const ConsoleCommandRegistrar kRun("run", "run SECONDS", CmdRun);
const ConsoleCommandRegistrar kEcho("echo", "echo TEXT", CmdEcho);
const ConsoleCommandRegistrar kQuit("quit", "quit", CmdQuit);

}  // namespace
}  // namespace volmira
