// volmira-console [--dir DIR] [--sim FS6|FS98|FS2000 [--flightgear HOST:PORT]]
//                 [--no-wind-module] [--size NORMAL|MINI] [--connect]
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/headless/headless_keyboard.h"
#include "app/instrument_windows.h"
#include "app/startup.h"
#include "console.h"
#include "navdata/text.h"
#include "simstub/flightgear_link.h"
#include "simstub/stub_layout.h"
#include "world.h"

using namespace volmira;

namespace {

// Why the text is not a FlightGear address.
std::string AddressProblem(const std::string& text) {
    std::string host, why;
    uint16_t port = 0;
    // The result is ignored because the caller has already seen the address refused and needs just
    // the reason.
    stub::FlightGearLink::ParseAddress(text, host, port, &why);
    return why;
}

// Returns the exit status 2, so main can leave with "return Usage(...)".
int Usage(const std::string& why) {
    std::cout << "console: " << why << '\n'
              << "usage: volmira-console [--dir DIR] [--sim FS6|FS98|FS2000 "
                 "[--flightgear HOST:PORT]] [--no-wind-module] [--size NORMAL|MINI] "
                 "[--connect]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, version = "FS98", size = "NORMAL", flightgear;
    bool connect = false, windModule = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option. Whatever follows is taken, even a word starting with "--"; false means the
        // command line ended.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--dir") {
            if (!value(dir)) return Usage("--dir needs a directory");
        } else if (arg == "--sim") {
            if (!value(version)) return Usage("--sim needs FS6, FS98 or FS2000");
        } else if (arg == "--flightgear") {
            if (!value(flightgear)) return Usage("--flightgear needs HOST:PORT");
        } else if (arg == "--size") {
            if (!value(size)) return Usage("--size needs NORMAL or MINI");
            // Upper case lets "mini" pass, and the later comparison with "MINI" relies on it.
            size = Upper(size);
            if (size != "NORMAL" && size != "MINI") return Usage("--size needs NORMAL or MINI");
        } else if (arg == "--no-wind-module") {
            windModule = false;
        } else if (arg == "--connect") {
            connect = true;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (dir.empty()) {
        // With an error code the call does not throw; if it fails, dir stays empty.
        std::error_code ec;
        dir = std::filesystem::current_path(ec).string();
    }
    // ExeDir is kept without a trailing separator: "/opt/volmira//" becomes "/opt/volmira". The
    // size test leaves a lone "/" as it is.
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();

    if (connect && !flightgear.empty()) return Usage("--flightgear goes with --sim, not --connect");
    std::unique_ptr<ConsoleWorld> world =
        connect ? MakeConnectedWorld()
                : MakeInProcessWorld(version, windModule, flightgear,
                                     [](const std::string& text) { std::cout << text << '\n'; });
    // A null world has one of three causes, told apart in this order: no connected world in this
    // build, a bad address if the version parses, otherwise a bad version.
    if (!world)
        return Usage(connect ? "--connect needs the Windows build"
                     : stub::ParseVersion(version.c_str())
                         ? "--flightgear needs HOST:PORT or [IPV6]:PORT, not " + flightgear + " (" +
                               AddressProblem(flightgear) + ")"
                         : "--sim needs FS6, FS98 or FS2000, not " + version);

    // The shell and the world are declared outside the block below because the core and the
    // console refer to them and must be destroyed first.
    HeadlessShell shell;
    shell.onMessage = [](const std::string& line) { std::cout << line << '\n'; };
    int status = 0;
    {
        HeadlessKeyboard keyboard;
        Core core(shell);
        core.SetExeDir(dir);
        core.keyboard = &keyboard;
        // The link gets its platform pieces before StartUp, which runs with this core and needs
        // them to reach the simulator.
        core.sim.Attach(world->Ipc(), world->Detection());
        CreateFmsWindow(core);
        Console console(core, shell, *world, std::cout);
        bool started = false;
        // Two outcomes are kept apart: ran tells whether the handler got through, started what
        // StartUp itself answered. Either one false ends the program with status 1 before any
        // command is read.
        const bool ran = RunHandler(core, [&] { started = StartUp(core, size == "MINI", false); });
        if (!ran || !started) {
            std::cout.flush();
            return 1;
        }
        // Has to follow StartUp, since a connected world copies the simulator window from the core
        // here.
        world->Started(core);
        status = console.Run(std::cin);
    }
    std::cout.flush();
    return status;
}
