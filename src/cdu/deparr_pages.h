// The DEP/ARR pages: the airport setup page, the runway selection and the SID or STAR
// selection.
#pragma once

#include <string>

namespace volmira {

struct CduContext;

void BuildAirportSetupPage(CduContext& cdu);
// The runways of the selection list; an empty airport keeps the one shown before (paging).
void BuildRunwaySelectionPage(CduContext& cdu, const std::string& airport);
// Selection kind 3 (SID) or 4 (STAR); any other kind builds nothing.
void BuildProcedureSelectionPage(CduContext& cdu, int selectionKind);

void AirportSetupLineSelect(CduContext& cdu, int key);
void RunwaySelectionLineSelect(CduContext& cdu, int key);
void ProcedureSelectionLineSelect(CduContext& cdu, int key);

}  // namespace volmira
