// The CDU's page state, owned by the FMS window (with the screen of display/cdu_screen.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/cdu_screen.h"
#include "flightplan/procedure_legs.h"
#include "navdata/lists.h"

namespace volmira {

enum CduPage { kPageMenu = 0, kPageAircraft = 1, kPageDepArr = 2, kPageWpt = 3, kPageProg = 4 };

enum MenuSubPage {
    kMenuMain = 0,
    kMenuNew = 1,
    kMenuLoad = 2,
    kMenuSave = 3,
    kMenuOption = 4,
    kMenuInfo = 5,
    kMenuQuit = 6
};

enum SelectionKind {
    kSelectNothing = 0,
    kSelectDepRunway = 1,
    kSelectArrRunway = 2,
    kSelectSid = 3,
    kSelectStar = 4
};

struct CduPageState {
    int page = kPageMenu;
    int menuSubPage = kMenuMain;
    int loadListKind = 0;   // 0 format choice, 1 own plan files, 2 GPS1.1 files
    int depArrSubPage = 0;  // 0 airport setup, 1 runway selection, 2 procedure selection
    int selectionKind = kSelectNothing;
    int wptSubPage = 0;  // 0 waypoint setup, 1 waypoint selection
    bool planFromGps11 = false;
    // List A: the plan file list of the LOAD pages and the leg list of the waypoint setup page.
    int listAPage = 1, listAPageCount = 1;
    // List B: the runway, procedure and waypoint selection lists.
    int listBPage = 1, listBPageCount = 1;
    bool execLamp = false;
    int transitionAltitude = 14000;  // ft, FMS/TRANSALT

    // The lists the lookups fill. Their own page fields are what the lookup set; the CDU
    // takes them over into list A or list B.
    PagedList files;               // plan files (LOAD) or procedure files (DEP/ARR), five a page
    PagedList selection;           // runway records or waypoint entries, six a page
    ProcedureLegCounts legCounts;  // legs of the current SID and STAR in the modified plan

    std::string saveName;                  // file name of the last save, with extension
    int optionInterval = 1000;             // ms, working value of OPTION
    int optionHotKey = 1;                  // 1 DEFAULT, 2 NOT USE, 3 F9 ONLY, 4 USER DEFINE
    int optionTransitionAltitude = 14000;  // ft
    std::string runwayAirport;             // the airport of the runway selection page
    int32_t insertPosition = 0;            // where a waypoint chosen from the selection goes
};

}  // namespace volmira
