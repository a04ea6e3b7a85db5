// The two pop-up menus as data: the core sets captions, check marks and visibility, the
// window shell shows them as they stand.
#pragma once

#include <string>
#include <vector>

namespace volmira {

struct MenuItem {
    std::string name;     // control name, e.g. "mnuFMSPln"; empty for a separator
    std::string caption;  // e.g. "PLN"
    bool checked = false;
    bool visible = true;
};

struct Menu {
    std::vector<MenuItem> items;
    MenuItem* Find(const std::string& name);
    const MenuItem* Find(const std::string& name) const;
};

Menu MakeNdMenu();   // mnuND
Menu MakeFmsMenu();  // mnuFMS

}  // namespace volmira
