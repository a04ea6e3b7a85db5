// The MENU family: the main menu, NEW, LOAD with its file lists, SAVE, OPTION, INFO and QUIT.
#pragma once

#include "cdu/cdu_state.h"

namespace volmira {

struct CduContext;

void BuildMainMenuPage(CduContext& cdu);  // also sets the menu sub-page to MENU
void BuildNewPage(CduContext& cdu);
void BuildLoadPage(CduContext& cdu);  // the format choice
// The files of one format; the format choice builds nothing.
void BuildFileListPage(CduContext& cdu, LoadListKind kind);
void BuildSavePage(CduContext& cdu);  // the question whether to overwrite
void BuildOptionPage(CduContext& cdu, int intervalMs, int hotKey, int transitionAltitudeFt);
void BuildInfoPage(CduContext& cdu);
void BuildQuitPage(CduContext& cdu);

// The line select keys of every page of the family, by the menu sub-page.
void MenuLineSelect(CduContext& cdu, int key);

}  // namespace volmira
