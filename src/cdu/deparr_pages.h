// The DEP/ARR pages: the airport setup page, the runway selection and the SID or STAR
// selection.
#pragma once

#include <string>

namespace volmira {

struct CduContext;

void BuildAirportSetupPage(CduContext& core);
// The runways of the selection list; an empty airport keeps the one shown before (paging).
void BuildRunwaySelectionPage(CduContext& core, const std::string& airport);
// Selection kind 3 (SID) or 4 (STAR); any other kind builds nothing.
void BuildProcedureSelectionPage(CduContext& core, int selectionKind);

void AirportSetupLineSelect(CduContext& core, int key);
void RunwaySelectionLineSelect(CduContext& core, int key);
void ProcedureSelectionLineSelect(CduContext& core, int key);

}  // namespace volmira
