// What the CDU pages and keys work on, handed in by the program: the FMS window's screen, page
// state and menu, the pictures of the keys and screens, both plans, the aircraft state, the
// guidance state (EXEC and NEW disengage it), the times and the last passage along the active
// plan (the progress page; EXEC and NEW start them again), the ND state (the
// lamps of its keys), the settings and the program directory; and the host, for what the CDU asks
// of the program around it.
#pragma once

#include <cstdint>
#include <string>

#include "cdu/cdu_state.h"
#include "display/assets.h"
#include "display/menus.h"
#include "display/nd_state.h"
#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "guidance/times.h"
#include "navdata/aircraft_state.h"
#include "navdata/settings.h"

namespace volmira {

// What the CDU asks of the program: the window panels, the screen, the timers and hot keys, the
// end of the program, and the ND keys of the CDU body (the ND and its pages change with them).
class CduHost {
  public:
    virtual ~CduHost() = default;
    // PROG shows the small progress panel of the ND window in place of the FMS panel; every
    // other page the FMS panel.
    virtual void ShowProgressPanel(bool prog) = 0;
    // Brings the drawn pictures on the screen now (a search shows "STANDBY" before it runs).
    virtual void UpdateScreen() = 0;
    // OPTION confirmed: the refresh interval [ms]; then the hot keys from COMMON/KEYCODE.
    virtual void SetRefreshInterval(int intervalMs) = 0;
    virtual void ReloadHotKeys() = 0;
    // QUIT confirmed: the program ends without asking again.
    virtual void Quit() = 0;
    // MAP or PLN (NdMode), HDG or TRK, SCALE: the display controls.
    virtual void SetNdMode(int mode) = 0;
    virtual void SetOrientation(bool trackUp) = 0;
    virtual void SetRangeArcs(bool on) = 0;
    // The ND one waypoint on (R6 of the waypoint setup page in PLN mode).
    virtual void StepForward() = 0;
};

struct CduContext {
    CduScreen& screen;
    CduPageState& page;
    Menu& fmsMenu;
    DisplayAssets& assets;
    clsWaypoint& active;
    clsWaypoint& modified;
    uint32_t& planExecutions;  // EXECs carried out so far
    const AircraftState& aircraft;
    GuidanceState& guidance;
    RouteTimes& times;     // the progress page's TO, NEXT and ARR-APT lines
    Passage& lastPassage;  // its LAST line
    const NdState& nd;
    Settings& settings;
    const std::string& exeDir;  // ExeDir: the program's directory
    CduHost& host;

    std::string DataDir() const;  // ExeDir\DATA
    std::string PlanDir() const;  // ExeDir\FLPN
};

}  // namespace volmira
