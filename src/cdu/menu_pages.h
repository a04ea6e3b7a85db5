// The MENU family: the main menu, NEW, LOAD with its file lists, SAVE, OPTION, INFO and QUIT.
#pragma once

namespace volmira {

struct Core;

void BuildMainMenuPage(Core& core);  // also sets the menu sub-page to MENU
void BuildNewPage(Core& core);
void BuildLoadPage(Core& core);                        // the format choice; load list kind 0
void BuildFileListPage(Core& core, int loadListKind);  // 1 own plans, 2 GPS1.1; 0 builds nothing
void BuildSavePage(Core& core);                        // the question whether to overwrite
void BuildOptionPage(Core& core, int intervalMs, int hotKey, int transitionAltitudeFt);
void BuildInfoPage(Core& core);
void BuildQuitPage(Core& core);

// The line select keys of every page of the family, by the menu sub-page.
void MenuLineSelect(Core& core, int key);

}  // namespace volmira
