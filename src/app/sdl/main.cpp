// volmira [--dir DIR] [--sim FS6|FS98|FS2000] [--flightgear HOST:PORT] [--no-wind-module]
//         [NORMAL|MINI] [NAME=VALUE ...]
//
// The native program: the instruments in windows of their own, the stand-in simulator in the
// process (its kinematic model, or FlightGear behind it). Without a size on the command line
// the start dialog asks for it. NAME=VALUE sets the stand-in's start state (the names of its
// "set" command). The standard input takes lines of the console's command language (the
// commands of kOffered) while the program runs.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/console/console.h"
#include "app/console/world.h"
#include "app/core.h"
#include "app/headless/headless_shell.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "app/start_dialog.h"
#include "command_input.h"
#include "key_state.h"
#include "navdata/text.h"
#include "sdl_shell.h"
#include "simstub/stub_layout.h"
#include "window_focus.h"

using namespace volmira;

namespace {

constexpr const char* kInstanceLock = "Volmira V2.5";
// The title of FlightGear's window, beside which the instruments are docked.
constexpr const char* kFlightGearTitle = "FlightGear";

// The video drivers of SDL that show windows on a screen; the others (offscreen, dummy, evdev)
// draw into memory that no one sees.
bool ShowsWindows(const char* driver) {
    static const std::set<std::string> kShowing = {"x11",      "wayland", "kmsdrm",
                                                   "directfb", "rpi",     "vivante"};
    return driver && kShowing.count(driver) > 0;
}

// The console's commands that act on the running program as its own clicks, keys and menus do,
// or print what it holds; the ones that move the console's own clock and panels are not here.
const std::set<std::string> kOffered = {"key",     "keyclick", "type",    "pckey", "menu",
                                        "ndclick", "screen",   "mini",    "state", "guidance",
                                        "nd",      "plan",     "menus",   "keys",  "setting",
                                        "sim",     "writes",   "picture", "echo"};

int Usage(const std::string& why) {
    std::cerr << "volmira: " << why << '\n'
              << "usage: volmira [--dir DIR] [--sim FS6|FS98|FS2000] [--flightgear HOST:PORT] "
                 "[--no-wind-module] [NORMAL|MINI] [NAME=VALUE ...]\n";
    return 2;
}

// The directory of the program file.
std::string ProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

// One copy at a time for the user's session: a lock on a file of that name in the session's
// runtime folder, held while the process lives. A record lock, not flock: the message boxes of
// SDL run in a child process, which must not keep holding it when the program was killed.
// -1 when another copy holds it or it cannot be made.
int TakeInstanceLock() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path =
        runtime && *runtime
            ? std::string(runtime) + "/" + kInstanceLock + ".lock"
            : std::string("/tmp/") + kInstanceLock + "-" + std::to_string(getuid()) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &whole) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct Options {
    std::string dir, version = "FS98", size, flightgear, startState;
    bool windModule = true;
};

// 0 when the options are good, else the exit status of the usage message.
int ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--dir") {
            if (!value(o.dir)) return Usage("--dir needs a directory");
        } else if (arg == "--sim") {
            if (!value(o.version)) return Usage("--sim needs FS6, FS98 or FS2000");
        } else if (arg == "--flightgear") {
            if (!value(o.flightgear)) return Usage("--flightgear needs HOST:PORT");
        } else if (arg == "--no-wind-module") {
            o.windModule = false;
        } else if (arg.find('=') != std::string::npos && arg[0] != '-') {
            o.startState += " " + arg;
        } else if (o.size.empty() && arg[0] != '-') {
            o.size = Upper(arg);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    return 0;
}

int Run(const Options& o) {
    std::unique_ptr<ConsoleWorld> world =
        MakeInProcessWorld(o.version, o.windModule, o.flightgear,
                           [](const std::string& text) { std::cout << text << std::endl; });
    if (!world)
        return Usage(stub::ParseVersion(o.version.c_str())
                         ? "--flightgear needs HOST:PORT, not " + o.flightgear
                         : "--sim needs FS6, FS98 or FS2000, not " + o.version);
    if (!o.startState.empty()) {
        std::string reply;
        if (!world->Command("set" + o.startState, reply)) return Usage(reply);
    }

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Volmira");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "volmira: no display to show the instruments on: " << SDL_GetError() << '\n';
        return 1;
    }
    // SDL falls back to drivers that show nothing where there is no display.
    if (!ShowsWindows(SDL_GetCurrentVideoDriver())) {
        std::cerr << "volmira: no display to show the instruments on (SDL's video driver "
                  << SDL_GetCurrentVideoDriver() << " shows no windows)\n";
        SDL_Quit();
        return 1;
    }
    KeepGoingWhenAWindowHasGone();

    int status = 0;
    SteadyClock clock;
    SdlShell shell(clock);
    if (!o.flightgear.empty()) shell.SetSimulatorWindow(kFlightGearTitle);
    {
        // The flight plans are made with the core, before the windows, and go after them.
        Core core(shell);
        std::string dir = o.dir.empty() ? ProgramDirectory() : o.dir;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        core.SetExeDir(dir);
        SdlKeyboardState keyboard;
        core.keyboard = &keyboard;
        core.sim.Attach(world->Ipc(), world->Detection());
        std::string error;
        if (!shell.Open(core, keyboard, error)) {
            std::cerr << "volmira: cannot make its windows: " << error << '\n';
            shell.Close();
            SDL_Quit();
            return 1;
        }
        // The X server gone: the places written as Exit writes them (from what SDL knows of
        // the windows), then the end.
        OnDisplayLost([&core] {
            SavePanelPositions(core);
            std::cerr << "volmira: the places of the instruments are written\n";
        });

        // The stand-in flies on the wall clock, up to each refresh and each command.
        int64_t flown = clock.NowMs();
        auto flyNow = [&] {
            const int64_t now = clock.NowMs();
            if (now > flown) world->Fly(static_cast<double>(now - flown));
            flown = now;
        };
        // The console's own panels and clock stand behind the console session; the commands
        // offered here do not use them.
        HeadlessShell consoleShell;
        Console console(core, consoleShell, *world, std::cout);
        CommandInput input([&shell] { shell.Wake(); });
        shell.onWake = [&] {
            for (const std::string& line : input.Take()) {
                if (shell.Terminated()) break;
                ConsoleLine parsed;
                if (!ParseConsoleLine(line, parsed)) continue;
                if (!kOffered.count(parsed.command)) {
                    std::cout << "volmira: " << parsed.command
                              << " is not a command of the running program" << std::endl;
                    continue;
                }
                flyNow();
                console.Execute(line);
            }
        };
        // Once the program runs: the world started, the standard input read.
        auto started = [&] {
            world->Started(core);
            flown = clock.NowMs();
            world->Fly(0);
            shell.Host().beforeRefresh = flyNow;
            input.Start();
        };

        bool mini = false;
        if (SizeArgument(o.size, mini)) {
            if (StartFromCommandLine(core, mini)) started();
        } else {
            // The start dialog: Start again as often as needed, Cancel ends the program.
            AskStartDialog(core, [&] {
                std::setlocale(LC_ALL, "C");
                started();
            });
        }
        shell.Run();
        input.Stop();
        shell.Close();
    }
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int bad = ReadOptions(argc, argv, options)) return bad;
    // One copy at a time: a second one ends at once, silently, with -1.
    const int lock = TakeInstanceLock();
    if (lock < 0) return -1;
    try {
        const int status = Run(options);
        close(lock);
        return status;
    } catch (const std::exception& e) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Volmira", e.what(), nullptr);
        std::cerr << "volmira: " << e.what() << '\n';
    }
    close(lock);
    return 1;
}
