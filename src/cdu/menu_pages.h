// The MENU family: the main menu, NEW, LOAD with its file lists, SAVE, OPTION, INFO and QUIT.
#pragma once

namespace volmira {

struct CduContext;

void BuildMainMenuPage(CduContext& core);  // also sets the menu sub-page to MENU
void BuildNewPage(CduContext& core);
void BuildLoadPage(CduContext& core);  // the format choice; load list kind 0
void BuildFileListPage(CduContext& core,
                       int loadListKind);  // 1 own plans, 2 GPS1.1; 0 builds nothing
void BuildSavePage(CduContext& core);      // the question whether to overwrite
void BuildOptionPage(CduContext& core, int intervalMs, int hotKey, int transitionAltitudeFt);
void BuildInfoPage(CduContext& core);
void BuildQuitPage(CduContext& core);

// The line select keys of every page of the family, by the menu sub-page.
void MenuLineSelect(CduContext& core, int key);

}  // namespace volmira
