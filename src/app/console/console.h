// The console host's session: one command a line, a simulated clock that fires the timers, and
// the simulator of the session (the stand-in in-process, or a running one with --connect).
//
// Commands come from the files commands_<topic>.cpp of this folder; each registers its own
// with a static ConsoleCommandRegistrar:
//
//   bool CmdEcho(Console& console, const ConsoleLine& line) {
//       console.Print(line.rest);
//       return true;
//   }
//   const ConsoleCommandRegistrar kEcho("echo", "echo TEXT", CmdEcho);
//
// A handler returns false when the command could not be carried out, after console.Fail(why)
// has printed "console: why". Work of the program itself runs through console.Handle(...), so
// that an error that ends it is shown as "error: TEXT" and the session goes on.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/core.h"
#include "app/headless/headless_shell.h"
#include "app/run_handler.h"
#include "flight_track.h"

namespace volmira {

struct ConsoleLine {
    std::string command;            // the first word
    std::vector<std::string> args;  // the words after it
    std::string rest;               // the text after the command word and one blank, verbatim
};

class Console;
using ConsoleHandler = bool (*)(Console& console, const ConsoleLine& line);

struct ConsoleCommand {
    std::string name;
    std::string usage;
    ConsoleHandler run = nullptr;
};

// The table of commands, filled by the registrars before main runs.
const std::map<std::string, ConsoleCommand>& ConsoleCommands();

class ConsoleCommandRegistrar {
  public:
    ConsoleCommandRegistrar(const char* name, const char* usage, ConsoleHandler run);
};

// The simulator of the session as the "sim" commands reach it: the stand-in's text commands
// (set, raw, fault, print, writes), and the simulated time for an in-process stand-in.
class StandInAccess {
  public:
    virtual ~StandInAccess() = default;
    virtual bool Command(const std::string& text, std::string& reply) = 0;
    // The simulated time passes by that many milliseconds (nothing for a simulator that runs
    // in its own process on its own clock).
    virtual void Fly(double milliseconds) = 0;
};

class Console {
  public:
    Console(Core& core, HeadlessShell& shell, StandInAccess& sim, std::ostream& out);

    Core& core;
    HeadlessShell& shell;
    StandInAccess& sim;

    void Print(const std::string& line);
    bool Fail(const std::string& why);

    template <typename Handler>
    bool Handle(Handler&& handler) {
        return RunHandler(core, handler);
    }

    // The simulated clock, in ms since the start-up; the shell's timers run on it.
    int64_t NowMs() const { return clock_.NowMs(); }
    // Moves the clock on by ms: every timer fires when it is due (at equal times in the order
    // tmrND, tmrVS, tmrKeyHook) and the stand-in flies up to each firing.
    void Advance(int64_t ms);

    // One line of input; false when its command failed.
    bool Execute(const std::string& line);
    // Reads and executes lines until the end of the input, "quit", or the program's end.
    // The exit status: 0 when no command failed, 2 otherwise.
    int Run(std::istream& in);

    void RequestQuit() { quit_ = true; }
    bool Ended() const { return quit_ || shell.Terminated(); }

    // The track flown since the last EXEC, from each refresh tick's position.
    FlightTrack flightTrack;

  private:
    void FlyTo(int64_t ms);

    std::ostream& out_;
    ManualClock clock_;
    int64_t flownTo_ = 0;
    bool quit_ = false;
};

// Splits a line into its command, words and rest; false for blank and comment lines.
bool ParseConsoleLine(const std::string& text, ConsoleLine& line);

// The numbers of the commands' arguments, read as the data files are (ToInteger, ToDecimal);
// false when the text is not one.
bool WholeNumberArg(const std::string& text, int32_t& value);
bool DecimalArg(const std::string& text, double& value);
// A value as the commands print it: six decimals; a value that rounds to zero prints without a
// sign on every system.
std::string ConsoleNumber(double v);

}  // namespace volmira
