// The program's state, a thin owner of its parts: the process-wide values, the ND window's state
// and the FMS window's state. The window shell, the console host and the tests create one Core
// and hand it to the handlers and ticks of app; those hand each lower layer the parts it uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/hotkeys.h"
#include "app/keyboard.h"
#include "app/shell.h"
#include "cdu/cdu_context.h"
#include "cdu/cdu_state.h"
#include "display/assets.h"
#include "display/menus.h"
#include "display/nd_state.h"
#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "guidance/times.h"
#include "navdata/aircraft_state.h"
#include "navdata/settings.h"
#include "simlink/sim_link.h"

namespace volmira {

// What lives for the whole process: the directory, the settings, the simulator found, the two
// flight plans and the aircraft state.
struct ProcessValues {
    std::string exeDir;           // ExeDir: the program's directory, no trailing separator
    Settings settings;            // on SettingsPath = ExeDir + "Volmira.ini"
    std::string simVersion;       // SimVersion: "FS6", "FS98", "FS2000"; empty until found
    WindowHandle simWindow = 0;   // SimWindow; 0 until found
    clsWaypoint active;           // flown, drawn, shown on the progress page
    clsWaypoint modified;         // edited on the CDU, saved and loaded
    AircraftState aircraft;       // written only by ReadSimulatorState
    uint32_t planExecutions = 0;  // EXECs carried out so far

    std::string DataDir() const;             // ExeDir\DATA
    std::string PlanDir() const;             // ExeDir\FLPN
    void SetExeDir(const std::string& dir);  // also sets SettingsPath
};

// The ND window's state (TfrmND): the link, the display, the guidance with the times and the
// last passage along the active plan, the hot keys.
struct NdWindowState {
    SimLink sim;
    NdState nd;
    NdProjections projection;  // where the plans lay on the ND when it was last drawn
    GuidanceState guidance;
    RouteTimes times;                   // the distances and ETAs along the active plan
    Passage lastPassage;                // the waypoint last passed along it
    double altitudeArcDistance = -1.0;  // AltitudeArcDistance, NM; -1 none
    int32_t previousAltitude = 0;       // FS6 vertical speed: altitude of the last tmrVS tick
    KeyboardState* keyboard = nullptr;  // the global key state, set by the host
    HotKeyTable hotKeys;
    Menu ndMenu = MakeNdMenu();
};

// The FMS window's state (TfrmFMS): the CDU screen, its page state and its menu.
struct FmsWindowState {
    CduScreen screen;
    CduPageState page;
    Menu fmsMenu = MakeFmsMenu();
};

struct Core : ProcessValues, NdWindowState, FmsWindowState {
    explicit Core(Shell& shellRef);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Shell& shell;
    DisplayAssets assets;  // the pictures of both windows

    // The parts the CDU works on, with this core's host: a Core is handed to the CDU's handlers
    // as it stands.
    CduContext& Cdu() { return cdu_; }
    operator CduContext&() { return cdu_; }

    // The warning the settings file holds for the user, shown in a box captioned "Volmira"
    // (RunHandler does it after each handler).
    void ShowSettingsWarning();

  private:
    std::unique_ptr<CduHost> cduHost_;
    CduContext cdu_;
};

}  // namespace volmira
