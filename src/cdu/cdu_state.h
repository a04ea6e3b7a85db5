// The CDU's text screen and page state, owned by the FMS window.
#pragma once

#include <array>
#include <string>

namespace volmira {

inline constexpr int kCduRows = 14;
inline constexpr int kCduMiniRows = 9;
inline constexpr int kCduWidth = 33;

struct CduScreen {
    std::array<std::string, kCduRows> rows;          // 0 title, 1..12 label/data pairs, 13 scratchpad
    std::array<std::string, kCduMiniRows> miniRows;  // the progress screen in the ND window
    std::string scratchpad;
    std::string divider = std::string(kCduWidth, '-');
    bool rowIsError = false;  // row 13 drawn in red at the last draw
};

enum CduPage { kPageMenu = 0, kPageAircraft = 1, kPageDepArr = 2, kPageWpt = 3, kPageProg = 4 };

struct CduPageState {
    int page = kPageMenu;
    int menuSubPage = 0;     // 0 MENU, 1 NEW, 2 LOAD, 3 SAVE, 4 OPTION, 5 INFO, 6 QUIT
    int loadListKind = 0;    // 0 format choice, 1 own plan files, 2 GPS1.1 files
    int depArrSubPage = 0;   // 0 airport setup, 1 runway selection, 2 procedure selection
    int selectionKind = 0;   // 0 none, 1 dep runway, 2 arr runway, 3 SID, 4 STAR
    int wptSubPage = 0;      // 0 waypoint setup, 1 waypoint selection
    bool planFromGps11 = false;
    int listAPage = 1, listAPageCount = 1;
    int listBPage = 1, listBPageCount = 1;
    bool execLamp = false;
    int transitionAltitude = 14000;  // ft
};

}  // namespace volmira
