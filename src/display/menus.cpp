/*
 * Builds the two pop-up menus and finds items by name, so that callers need not know their
 * positions. The first match wins, an unknown name gives null, and a returned pointer holds only
 * until items is resized or replaced.
 */
#include "display/menus.h"

namespace volmira {

MenuItem* Menu::Find(const std::string& name) {
    for (MenuItem& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

const MenuItem* Menu::Find(const std::string& name) const {
    for (const MenuItem& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

Menu MakeNdMenu() {
    return Menu{{{"mnuNDHide", "Hide FMS"}, {"", "-"}, {"mnuNDExit", "Exit Volmira"}}};
}

// The third field is the check mark, so MAP, HDG, SCALE and MENU start checked, each the first of
// its group between separators.
Menu MakeFmsMenu() {
    // The separator after mnuFMSHide is named so that the PROG page can hide it with Undock.
    return Menu{{{"mnuFMSHide", "&Hide FMS"},
                 {"mnuFMSSep1", "-"},
                 {"mnuUndock", "Undock Window"},
                 {"", "-"},
                 {"mnuFMSMap", "MAP", true},
                 {"mnuFMSPln", "PLN"},
                 {"", "-"},
                 {"mnuFMSHDG", "HDG", true},
                 {"mnuFMSTRK", "TRK"},
                 {"", "-"},
                 {"mnuFMSScale", "SCALE", true},
                 {"", "-"},
                 {"mnuFMSMenu", "MENU", true},
                 {"mnuFMSAircraft", "AIRCRAFT"},
                 {"mnuFMSDepArr", "DEP/ARR"},
                 {"mnuFMSWpt", "WPT"},
                 {"mnuFMSProg", "PROG"},
                 {"", "-"},
                 {"mnuFMSExit", "Exit Volmira"}}};
}

}  // namespace volmira
