// The DEP/ARR pages: the airport setup page, the runway selection and the SID or STAR
// selection.
#pragma once

#include <string>

namespace volmira {

struct Core;

void BuildAirportSetupPage(Core& core);
// The runways of the selection list; an empty airport keeps the one shown before (paging).
void BuildRunwaySelectionPage(Core& core, const std::string& airport);
// Selection kind 3 (SID) or 4 (STAR); any other kind builds nothing.
void BuildProcedureSelectionPage(Core& core, int selectionKind);

void AirportSetupLineSelect(Core& core, int key);
void RunwaySelectionLineSelect(Core& core, int key);
void ProcedureSelectionLineSelect(Core& core, int key);

}  // namespace volmira
