// The MENU family: the main menu, NEW, LOAD with its file lists, SAVE, OPTION, INFO and QUIT.
#pragma once

#include "cdu/cdu_state.h"

namespace volmira {

struct CduContext;

void BuildMainMenuPage(CduContext& core);  // also sets the menu sub-page to MENU
void BuildNewPage(CduContext& core);
void BuildLoadPage(CduContext& core);  // the format choice
// The files of one format; the format choice builds nothing.
void BuildFileListPage(CduContext& core, LoadListKind kind);
void BuildSavePage(CduContext& core);  // the question whether to overwrite
void BuildOptionPage(CduContext& core, int intervalMs, int hotKey, int transitionAltitudeFt);
void BuildInfoPage(CduContext& core);
void BuildQuitPage(CduContext& core);

// The line select keys of every page of the family, by the menu sub-page.
void MenuLineSelect(CduContext& core, int key);

}  // namespace volmira
