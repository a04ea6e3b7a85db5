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

// The line select keys as LineSelect numbers them: L1..L6 down the left, R1..R6 down the right.
enum LineKey { kL1 = 0, kL2, kL3, kL4, kL5, kL6, kR1, kR2, kR3, kR4, kR5, kR6 };

enum DepArrSubPage { kDepArrAirport = 0, kDepArrRunways = 1, kDepArrProcedures = 2 };
enum WptSubPage { kWptSetup = 0, kWptSelection = 1 };
// What the LOAD page shows: the format choice, or the files of one format.
enum LoadListKind { kLoadFormats = 0, kLoadOwnPlans = 1, kLoadGps11 = 2 };

struct CduPageState {
    int page = kPageMenu;
    int menuSubPage = kMenuMain;
    LoadListKind loadListKind = kLoadFormats;
    DepArrSubPage depArrSubPage = kDepArrAirport;
    int selectionKind = kSelectNothing;
    WptSubPage wptSubPage = kWptSetup;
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
    // The waypoint of the modified plan at the centre of the ND in PLN mode (<CTR> on the
    // waypoint setup page): stepped by the ND's WPT arrows, 0 when the modified plan is emptied
    // or read from a file, limited to the last waypoint when waypoints are deleted.
    int32_t pageIndex = 0;
};

}  // namespace volmira
