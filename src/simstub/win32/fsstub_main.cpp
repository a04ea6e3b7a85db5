// fsstub.exe: the stand-in simulator. See docs/standin.md for its command line and its
// controls.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "navdata/text.h"
#include "simstub/flightgear_world.h"
#include "simstub/stand_in_identity.h"
#include "simstub/win32/fsstub_host.h"
#include "simstub/win32/fsstub_modules.h"
#include "simstub/win32/stand_in_control.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

constexpr UINT_PTR kStepTimer = 1;
// A nominal 20 steps a second. StepModel measures the time that really passed, so late or merged
// timer messages do not slow the flight.
constexpr UINT kStepMs = 50;
// A command of the module interface, sent from the control thread to the main window.
constexpr UINT kModuleCommandMessage = WM_APP + 1;
constexpr UINT kModuleCommandTimeoutMs = 5000;

// Filled by ParseOptions. Empty strings mean "not given": PrepareFolder completes the directory,
// CreateMainWindow the class and caption.
struct Options {
    StubVersion version = StubVersion::FS98;
    std::string directory, windowClass, caption;
    bool registry = true, module = true;
    bool loadModules = false;  // the modules of DIR\MODULES (always on FS2000)
    int x = 0, y = 0, width = 1024, height = 768;
    std::vector<std::string> commands;  // run before the window appears
    std::string send;                   // --send: the command for a running stand-in
    std::string flightgear;             // HOST:PORT of FlightGear behind the data block
    uint32_t processId = 0;
    bool help = false;
};

// Everything one running stand-in keeps. Its main window's procedure reaches it through the
// window (GWLP_USERDATA, set at WM_NCCREATE from the creation parameter).
struct StandInProgram {
    // host is declared before modules because modules is built from it; members are constructed in
    // the order of declaration and destroyed in reverse.
    explicit StandInProgram(StubVersion version) : host(version), modules(host) {}

    StandInHost host;
    ModuleHost modules;
    // Taken at construction, so the object has to be made on the thread that will run the message
    // loop.
    DWORD mainThread = GetCurrentThreadId();  // where the modules run
    std::vector<std::string> notices;         // what the world said, under the host's lock
    LARGE_INTEGER lastStep{}, frequency{};
    int paintCountdown = 0;
};

// Null for messages that arrive before WM_NCCREATE has stored the pointer.
StandInProgram* ProgramOf(HWND w) {
    return reinterpret_cast<StandInProgram*>(GetWindowLongPtrA(w, GWLP_USERDATA));
}

// One request and its result, shared by the waiting thread and the main window through a
// shared_ptr, so that either side may let go first.
struct ModuleCommand {
    std::string command, reply;
    bool ok = false;
};

// A windowed program may start without a standard output. It then joins the console of the program
// that started it and asks for the handle again; when there is none either, the text is dropped.
void Output(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) out = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    DWORD written = 0;
    if (out && out != INVALID_HANDLE_VALUE)
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

const char kUsage[] =
    "usage: fsstub.exe [--version FS6|FS98|FS2000] [--dir DIR] [--no-registry] [--no-module]\n"
    "                  [--load-modules] [--class NAME] [--caption TEXT] [--pos X Y] [--size W H]\n"
    "                  [--fault late|zero|silent|none] [--late-ms MS] [--flightgear HOST:PORT]\n"
    "                  [NAME=VALUE ...]\n"
    "       fsstub.exe --send COMMAND [--pid PID]\n";

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    std::string fault, lateMs;
    std::string setWords;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following word as the value and steps over it, whatever it looks like:
        // "--caption --help" sets the caption to "--help".
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v, w;
        try {
            if (a == "--version") {
                if (!next(v)) return false;
                const std::optional<StubVersion> parsed = ParseVersion(v.c_str());
                if (!parsed) {
                    error = "unknown version " + v;
                    return false;
                }
                o.version = *parsed;
            } else if (a == "--dir") {
                if (!next(o.directory)) return false;
            } else if (a == "--class") {
                if (!next(o.windowClass)) return false;
            } else if (a == "--caption") {
                if (!next(o.caption)) return false;
            } else if (a == "--no-registry") {
                o.registry = false;
            } else if (a == "--no-module") {
                o.module = false;
            } else if (a == "--load-modules") {
                o.loadModules = true;
            } else if (a == "--pos") {
                if (!next(v) || !next(w)) return false;
                o.x = ToInteger(v);
                o.y = ToInteger(w);
            } else if (a == "--size") {
                if (!next(v) || !next(w)) return false;
                o.width = ToInteger(v);
                o.height = ToInteger(w);
            } else if (a == "--fault") {
                if (!next(fault)) return false;
            } else if (a == "--late-ms") {
                if (!next(lateMs)) return false;
                // Converted only to reject a bad number here, by the exception caught below; the
                // text itself goes into the command.
                ToInteger(lateMs);
            } else if (a == "--flightgear") {
                if (!next(o.flightgear)) return false;
                std::string host, why;
                uint16_t port = 0;
                // Only a check, so that a bad address stops the program before any folder is made.
                // SetUpStandIn parses it again for use.
                if (!FlightGearLink::ParseAddress(o.flightgear, host, port, &why)) {
                    error = "--flightgear needs HOST:PORT or [IPV6]:PORT, not " + o.flightgear +
                            " (" + why + ")";
                    return false;
                }
            } else if (a == "--send") {
                if (!next(o.send)) return false;
            } else if (a == "--pid") {
                if (!next(v)) return false;
                o.processId = static_cast<uint32_t>(ToInteger(v));
            } else if (a == "--help" || a == "-h" || a == "/?") {
                // Parsing goes on after this, so a wrong option later in the line is still
                // reported instead of the help.
                o.help = true;
            } else if (a.find('=') != std::string::npos && a[0] != '-') {
                // All assignments are gathered into one "set" command. A word with a leading dash
                // is left out, so "--size=5" is reported as an unknown option.
                setWords += " " + a;
            } else {
                error = "unknown option " + a;
                return false;
            }
        } catch (const ConversionError&) {
            error = a + " needs a whole number";
            return false;
        }
    }
    // Decided after the loop, so that it holds wherever --version stood in the line.
    if (o.version == StubVersion::FS2000) o.loadModules = true;
    if (!setWords.empty()) o.commands.push_back("set" + setWords);
    if (!lateMs.empty()) o.commands.push_back("fault late " + lateMs);
    // The fault comes last, after the delay, and without --fault it is an explicit "fault none".
    o.commands.push_back("fault " + (fault.empty() ? std::string("none") : fault));
    return true;
}

// "C:\sim\fsstub.exe" gives "C:\sim"; a path without any slash gives the current folder.
std::string ExeDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    const size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// DIR\MODULES\FS6IPC.DLL: the file the system looks for (its content does not matter).
bool CreateModuleFile(const std::string& dir) {
    std::string path;
    // Creates each folder along the path, since CreateDirectory makes one level at a time.
    // "C:\a\b" yields "C:", which is skipped as a drive, then "C:\a" and, at i == size, "C:\a\b".
    // Results are ignored because a folder that already exists also counts as a failure; a path
    // that could not be made shows when the file is opened.
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '\\' || dir[i] == '/') {
            path = dir.substr(0, i);
            if (!path.empty() && path.back() != ':') CreateDirectoryA(path.c_str(), nullptr);
        }
    }
    const std::string modules = dir + "\\" + kModulesFolder;
    CreateDirectoryA(modules.c_str(), nullptr);
    const std::string file = modules + "\\" + kModuleFile;
    // OPEN_ALWAYS leaves the content of an existing file untouched.
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool CreateRegistryEntry(StubVersion version, const std::string& dir) {
    const StandInIdentity id = IdentityOf(version);
    HKEY key = nullptr;
    // Opens the key when it exists and creates it otherwise. Writing under HKEY_LOCAL_MACHINE
    // usually takes administrator rights; --no-registry skips this step.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, id.registryKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG r =
        RegSetValueExA(key, id.registryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(dir.c_str()),
                       static_cast<DWORD>(dir.size() + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

// The state on the left, the autopilot and radio entries on the right, what the world said at
// the bottom.
void DrawState(HDC dc, const RECT& client, const std::string& text,
               const std::vector<std::string>& notices) {
    HBRUSH sky = CreateSolidBrush(RGB(40, 70, 110));
    FillRect(dc, &client, sky);
    DeleteObject(sky);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(235, 235, 235));
    int column = 0, row = 0;
    const int lineHeight = 16;
    const std::string title = "fsstub: the stand-in simulator";
    TextOutA(dc, 12, 8, title.c_str(), static_cast<int>(title.size()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is drawn too.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // The line of this item begins the right column, at x = 12 + 420 = 432, back at the top
        // row. Everything after it stays there, including the module text that Paint appends. The
        // layout thus depends on the item's printed name and its place in the text.
        if (line.rfind("apMaster ", 0) == 0) {
            column = 1;
            row = 0;
        }
        TextOutA(dc, 12 + column * 420, 32 + row * lineHeight, line.c_str(),
                 static_cast<int>(line.size()));
        ++row;
        start = end + 1;
    }
    SetTextColor(dc, RGB(255, 210, 120));
    // Stacked upwards from the bottom edge, the latest lowest: of three notices the first is drawn
    // 12 + 3 x 16 = 60 pixels above the edge, the last 28.
    for (size_t i = 0; i < notices.size(); ++i)
        TextOutA(dc, 12, client.bottom - 12 - static_cast<int>(notices.size() - i) * lineHeight,
                 notices[i].c_str(), static_cast<int>(notices[i].size()));
}

void Paint(StandInProgram& program, HWND w) {
    std::string text;
    std::vector<std::string> notices;
    {
        // Text and notices are copied so that the slow drawing below does not keep the control
        // thread waiting for the lock.
        StandInHost::Locked l(program.host);
        text = l.stub().PrintText();
        notices = program.notices;
    }
    // Read without the lock: painting happens on the main window's thread, where the module
    // commands run as well.
    if (program.modules.Loaded()) text += program.modules.Text();

    PAINTSTRUCT ps;
    // BeginPaint also marks the window as painted; without it Windows would send WM_PAINT again
    // and again.
    HDC dc = BeginPaint(w, &ps);
    RECT client;
    GetClientRect(w, &client);
    // The picture is built in a bitmap and copied in one go, so the frequent repaints do not
    // flicker.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, GetStockObject(ANSI_FIXED_FONT));
    DrawState(memory, client, text, notices);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The old objects go back first, because a bitmap cannot be deleted while it is selected into
    // a device context.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(w, &ps);
}

// Advances the model by the time since the last step: a timer message 65 ms after the previous one
// steps it by 0.065 s. Run must have set lastStep and frequency beforehand.
void StepModel(StandInProgram& program) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const double seconds = static_cast<double>(now.QuadPart - program.lastStep.QuadPart) /
                           static_cast<double>(program.frequency.QuadPart);
    program.lastStep = now;
    {
        StandInHost::Locked l(program.host);
        l.stub().Step(seconds);
    }
    // Repaints at the first step, as the countdown starts at 0, and then at every fifth, about
    // every 250 ms.
    if (--program.paintCountdown <= 0) {
        program.paintCountdown = 5;
        InvalidateRect(program.host.mainWindow, nullptr, FALSE);
    }
}

LRESULT CALLBACK MainProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    StandInProgram* program = ProgramOf(w);
    if (program == nullptr) return DefWindowProcA(w, message, wParam, lParam);
    // Tested before the switch because a registered message gets its number at run time and cannot
    // be a case label.
    if (message == program->host.ipcMessage && message != 0) return program->host.ServeIpc(wParam);
    switch (message) {
        case kModuleCommandMessage: {
            // Takes over the pointer that RunModuleCommand allocated and frees it on return. The
            // command itself lives on while the waiting thread holds its own reference.
            std::unique_ptr<std::shared_ptr<ModuleCommand>> request(
                reinterpret_cast<std::shared_ptr<ModuleCommand>*>(lParam));
            ModuleCommand& c = **request;
            c.ok = program->modules.Command(c.command, c.reply);
            InvalidateRect(w, nullptr, FALSE);
            return 1;
        }
        case WM_TIMER:
            if (wParam == kStepTimer) StepModel(*program);
            return 0;
        case WM_PAINT:
            Paint(*program, w);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as done; Paint covers the whole client area, and an erase in
            // between would flicker.
            return 1;
        // WM_CLOSE, from the user or from a "fault close", reaches this through DefWindowProc,
        // which destroys the window. The quit message then ends the loop in Run.
        case WM_DESTROY:
            KillTimer(w, kStepTimer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(w, message, wParam, lParam);
    }
}

// The module interface's commands run on the main window's thread, where the modules were
// started and their thread timers run.
bool RunModuleCommand(StandInProgram& program, const std::string& command, std::string& reply) {
    // On the main thread this is a plain call, which needs neither the window nor the time-out.
    if (GetCurrentThreadId() == program.mainThread) return program.modules.Command(command, reply);
    auto c = std::make_shared<ModuleCommand>();
    c->command = command;
    // The main window owns the request once it has it, even after this side gave up waiting.
    auto* request = new std::shared_ptr<ModuleCommand>(c);
    DWORD_PTR result = 0;
    // SMTO_BLOCK keeps this thread from handling other sent messages while it waits.
    if (!SendMessageTimeoutA(program.host.mainWindow, kModuleCommandMessage, 0,
                             reinterpret_cast<LPARAM>(request), SMTO_BLOCK, kModuleCommandTimeoutMs,
                             &result)) {
        // After a time-out the window may still receive the message and free the pointer itself,
        // so it is deleted here only on other failures.
        if (GetLastError() != ERROR_TIMEOUT) delete request;
        reply = "the main window does not answer";
        return false;
    }
    // Readable although the handler has already freed its reference, since c is a second one.
    reply = c->reply;
    return c->ok;
}

int SendToRunningStandIn(const Options& o) {
    const WindowHandle control = FindStandInControlWindow(0, o.processId);
    std::string reply;
    const bool ok = SendCommandToStandIn(control, o.send, reply);
    if (!reply.empty() && reply.back() != '\n') reply += '\n';
    Output(ok ? reply : "fsstub: " + reply);
    return ok ? 0 : 1;
}

// The simulator's folder: DIR\MODULES\FS6IPC.DLL and the registry entry, as each is asked for.
// False with the message said.
bool PrepareFolder(Options& o) {
    // Written back into the options, because SetUpStandIn later loads the modules from the same
    // folder.
    if (o.directory.empty()) o.directory = ExeDirectory() + "\\" + VersionName(o.version);
    // Trailing slashes go, but three characters are kept so that a drive's root such as "C:\"
    // stays whole.
    while (o.directory.size() > 3 && (o.directory.back() == '\\' || o.directory.back() == '/'))
        o.directory.pop_back();
    if (o.module && !CreateModuleFile(o.directory)) {
        Output("fsstub: cannot create the module file in " + o.directory + "\n");
        return false;
    }
    if (o.registry && !CreateRegistryEntry(o.version, o.directory)) {
        Output("fsstub: cannot write the registry entry\n");
        return false;
    }
    return true;
}

// The stand-in as the options ask: its writes recorded, FlightGear behind the data block, the
// commands of the command line run. False with the failing command's reply said.
bool SetUpStandIn(StandInProgram& program, const Options& o) {
    StandInHost& host = program.host;
    // The function keeps a reference to program, which therefore has to outlive every command the
    // host runs.
    host.moduleCommands = [&program](const std::string& command, std::string& reply) {
        return RunModuleCommand(program, command, reply);
    };
    {
        StandInHost::Locked l(host);
        l.stub().recordWrites = true;
        if (!o.flightgear.empty()) {
            std::string fgHost;
            uint16_t fgPort = 0;
            // The result is not tested, as ParseOptions has already accepted this same text.
            FlightGearLink::ParseAddress(o.flightgear, fgHost, fgPort);
            // Said once each: in the window, and on the standard output.
            l.stub().notice = [&program](const std::string& text) {
                program.notices.push_back(text);
                Output("fsstub: " + text + "\n");
            };
            l.stub().SetWorld(std::make_unique<FlightGearWorld>(fgHost, fgPort));
            Output("fsstub: FlightGear at " + o.flightgear + " behind the data block\n");
        }
    }
    // These run before any window exists, so host.Command has nothing to close or repaint. The
    // first one that fails ends the start.
    for (const std::string& command : o.commands) {
        std::string reply;
        if (!host.Command(command, reply)) {
            Output("fsstub: " + reply + "\n");
            return false;
        }
    }
    // Every program that registers this name gets the same number. It is set before the windows
    // are created, as their procedures compare against it.
    host.ipcMessage = RegisterWindowMessageA(kIpcMessageName);
    // Loaded here but started only in Run, once the main window is there.
    if (o.loadModules) program.modules.Load(o.directory + "\\" + kModulesFolder);
    return true;
}

// The simulator's main window, of its version's class and caption unless the options name
// others; it carries the program.
HWND CreateMainWindow(StandInProgram& program, const Options& o, HINSTANCE instance) {
    const StandInIdentity id = IdentityOf(o.version);
    // Kept in a local string because the class description below points into it until the window
    // has been created.
    const std::string windowClass = o.windowClass.empty() ? id.windowClass : o.windowClass;
    const std::string caption = o.caption.empty() ? id.caption : o.caption;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = windowClass.c_str();
    if (!RegisterClassA(&wc)) return nullptr;
    // The last argument comes back as lpCreateParams at WM_NCCREATE, where MainProc stores it.
    return CreateWindowExA(0, windowClass.c_str(), caption.c_str(),
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, o.x, o.y, o.width, o.height,
                           nullptr, nullptr, instance, &program);
}

// The window shown, the model stepping and the modules started on this thread (their thread
// timers run in the loop); the messages served until the window goes.
void Run(StandInProgram& program, int show) {
    HWND window = program.host.mainWindow;
    QueryPerformanceFrequency(&program.frequency);
    // Must precede the timer: with lastStep still 0, the first step would span the counter's whole
    // running time.
    QueryPerformanceCounter(&program.lastStep);
    SetTimer(window, kStepTimer, kStepMs, nullptr);
    // A request to start hidden is overruled, so the window always appears.
    ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(window);
    program.modules.Start();

    MSG msg;
    // Ends at WM_QUIT, where GetMessage gives 0, and also on an error, where it gives -1.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The control thread stops first, so that module commands cease to arrive; then the modules
    // are stopped, and only after that is their code unloaded.
    program.host.StopControl();
    program.modules.Stop();
    program.modules.Unload();
}

}  // namespace

// Exit codes: 2 for a wrong command line or a start command that fails, 1 for a folder, registry
// entry or window that cannot be made or a --send that fails, 0 otherwise. The words come from
// __argv, already split, not from the single string WinMain receives.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    Options o;
    std::string error;
    if (!ParseOptions(__argc, __argv, o, error)) {
        Output("fsstub: " + error + "\n" + kUsage);
        return 2;
    }
    if (o.help) {
        Output(kUsage);
        return 0;
    }
    // Comes before PrepareFolder, so sending a command touches neither files nor the registry.
    if (!o.send.empty()) return SendToRunningStandIn(o);
    if (!PrepareFolder(o)) return 1;

    // Lives here until Run has returned; the main window holds a bare pointer to it.
    StandInProgram program(o.version);
    if (!SetUpStandIn(program, o)) return 2;
    // The handle is stored only after creation, so messages sent during creation still find
    // mainWindow null.
    program.host.mainWindow = CreateMainWindow(program, o, instance);
    if (!program.host.mainWindow) return 1;
    // Started after the main window, so that the first command to arrive already has a window to
    // repaint, close or run modules on.
    if (!program.host.StartControl()) return 1;
    Run(program, show);
    return 0;
}
