// Everything the program keeps while it runs, in one place: the process-wide values, and
// the state of the ND window and of the FMS window. The window shell, the console host and
// the tests create one Core and hand it to the core's handlers and ticks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/hotkeys.h"
#include "app/keyboard.h"
#include "app/menus.h"
#include "app/settings.h"
#include "app/shell.h"
#include "cdu/cdu_state.h"
#include "display/assets.h"
#include "display/nd_state.h"
#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "simlink/aircraft_state.h"
#include "simlink/sim_link.h"

namespace volmira {

struct Core {
    explicit Core(Shell& shellRef) : shell(shellRef) {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Shell& shell;

    // Process-wide.
    std::string exeDir;           // ExeDir: the program's directory, no trailing separator
    Settings settings;            // on SettingsPath = ExeDir + "Volmira.ini"
    std::string simVersion;       // SimVersion: "FS6", "FS98", "FS2000"; empty until found
    WindowHandle simWindow = 0;   // SimWindow; 0 until found
    clsWaypoint active;           // flown, drawn, shown on the progress page
    clsWaypoint modified;         // edited on the CDU, saved and loaded
    AircraftState aircraft;       // written only by ReadSimulatorState
    uint32_t planExecutions = 0;  // EXECs carried out so far

    // ND window (TfrmND).
    SimLink sim;
    NdState nd;
    GuidanceState guidance;
    double altitudeArcDistance = -1.0;  // AltitudeArcDistance, NM; -1 none
    int32_t previousAltitude = 0;       // FS6 vertical speed: altitude of the last tmrVS tick
    KeyboardState* keyboard = nullptr;  // the global key state, set by the host
    HotKeyTable hotKeys;
    Menu ndMenu = MakeNdMenu();

    // FMS window (TfrmFMS).
    CduScreen screen;
    CduPageState page;
    Menu fmsMenu = MakeFmsMenu();

    DisplayAssets assets;

    std::string DataDir() const;             // ExeDir\DATA
    std::string PlanDir() const;             // ExeDir\FLPN
    void SetExeDir(const std::string& dir);  // also sets SettingsPath
};

}  // namespace volmira
