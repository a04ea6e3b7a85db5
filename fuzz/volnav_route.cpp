// ICAO route strings on any bytes: told apart from the other plan formats, read against a small
// database of the Seattle-Portland area with airways (cut from the sample's, which comes from
// FlightGear's data: (c) 2013 Robin A. Peel, GNU GPL version 2 or later), built into a plan with
// the SIDs and STARs of a program folder, and written back as a route string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flightplan/plan.h"
#include "fuzz_files.h"
#include "volnav/plan_builder.h"
#include "volnav/route_plan.h"
#include "volnav/route_string.h"

using namespace volmira;
using namespace volmira::volnav;

namespace {

// Two lines an airport, one for each end of a runway. Fields sit in fixed columns and often touch
// (latitude and longitude have no gap), so an edit must keep every width.
const char kApt[] =
    "KSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180\r\n"
    "KSEASeattle Tacoma Intl     34R 47.431175-122.30804136011901110.30360\r\n"
    "KPDXPORTLAND INTL           10R 45.595150-122.62147211910977110.50119\r\n"
    "KPDXPORTLAND INTL           28L 45.580514-122.58390329910977110.50299\r\n";
const char kNav[] =
    "BTG  BATTLEGROUND VORTAC      45.747806-122.591528116.60DMV\r\n"
    "PAE  PAINE VOR-DME            47.919833-122.277833110.60DMV\r\n"
    "SEA  SEATTLE VORTAC           47.435361-122.309611116.80DMV\r\n";
// SUMMA lies on none of the airways below. ALDER, OSWEG, ZAGIC, LOFAL and TONNO are the reverse
// case: kAwy names them but this table doesn't.
const char kFix[] =
    "COUGA                         46.092008-122.677386\r\n"
    "MALAY                         46.422775-122.760914\r\n"
    "MCKEN                         46.867694-122.562617\r\n"
    "ONALS                         46.635850-122.664247\r\n"
    "ROARK                         45.911972-122.632361\r\n"
    "SUMMA                         46.617858-121.988322\r\n";
// One segment a line, its two ends in alphabetical order, so following an airway can mean taking a
// line backwards. SEA V23 BTG runs through MCKEN, ONALS, MALAY, COUGA and ROARK. V287 comes in two
// unconnected pieces, CVV-PAE-LOFAL and TONNO-MALAY-COUGA-ROARK-BTG-UBG, so no chain of its
// segments joins PAE to BTG.
const char kAwy[] =
    "J1    ALDER 46.821560-122.414220FIXBTG   45.747811-122.591536VORNH180450\r\n"
    "J1    ALDER 46.821560-122.414220FIXSEA   47.435378-122.309622VORNH180450\r\n"
    "V23   BTG   45.747811-122.591536VOROSWEG 45.422528-122.720739FIXNL040180\r\n"
    "V23   BTG   45.747811-122.591536VORROARK 45.911972-122.632347FIXNL050180\r\n"
    "V23   COUGA 46.092006-122.677383FIXMALAY 46.422775-122.760914FIXNL050180\r\n"
    "V23   COUGA 46.092006-122.677383FIXROARK 45.911972-122.632347FIXNL050180\r\n"
    "V23   MALAY 46.422775-122.760914FIXONALS 46.635850-122.664247FIXNL050180\r\n"
    "V23   MCKEN 46.867694-122.562617FIXONALS 46.635850-122.664247FIXNL050180\r\n"
    "V23   MCKEN 46.867694-122.562617FIXSEA   47.435378-122.309622VORNL030180\r\n"
    "V23   PAE   47.919833-122.277833VORSEA   47.435378-122.309622VORNL030180\r\n"
    "V23   PAE   47.919833-122.277833VORZAGIC 48.165100-122.348792FIXNL045180\r\n"
    "V287  BTG   45.747811-122.591536VORROARK 45.911972-122.632347FIXNL050180\r\n"
    "V287  BTG   45.747811-122.591536VORUBG   45.353228-122.978158VORNL040180\r\n"
    "V287  COUGA 46.092006-122.677383FIXMALAY 46.422775-122.760914FIXNL050180\r\n"
    "V287  COUGA 46.092006-122.677383FIXROARK 45.911972-122.632347FIXNL050180\r\n"
    "V287  CVV   48.244694-122.724417VORPAE   47.919833-122.277833VORNL030180\r\n"
    "V287  LOFAL 47.851553-122.680517FIXPAE   47.919833-122.277833VORNL030180\r\n"
    "V287  MALAY 46.422775-122.760914FIXTONNO 46.696350-122.830780FIXNL060180\r\n";

// The program folder's procedures (its DATA is the database too): SUMMA1 of KSEA, HHOOD4 of KPDX.
const char kSid[] =
    "FOURTFOURT                    47.297764-122.484147      FIX250   5000 \n"
    "SUMMASUMMA                    46.617858-121.988322      FIX           \n";
// HHOOD is in neither kFix nor kAwy, so its position comes from this text alone.
const char kStar[] =
    "BTG  BATTLEGROUND VORTAC      45.747806-122.591528116.60DMV      13000\n"
    "HHOODHHOOD                    45.529478-121.715014      FIX250   9000 \n";

// The static local makes the first call write the files; later inputs reuse the same folder and
// reference.
const std::string& Data() {
    static const std::string dir = [] {
        // The first element names the pair type, which the bare braces after it can't do. Arrays
        // decay to pointers there, so the size is measured again, without the closing zero.
        for (const auto& [name, text] : {std::pair{"DATA/apt.txt", kApt},
                                         {"DATA/nav.txt", kNav},
                                         {"DATA/fix.txt", kFix},
                                         {"DATA/awy.txt", kAwy},
                                         {"DATA/SID/KSEA/SUMMA1.txt", kSid},
                                         {"DATA/STAR/KPDX/HHOOD4.txt", kStar}})
            fuzzing::WriteInput(name, reinterpret_cast<const uint8_t*>(text),
                                std::char_traits<char>::length(text));
        return fuzzing::RunDir() + "/DATA";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // These parsers run outside the try block and on every input, even one that ReadRouteText then
    // refuses. An exception from them leaves the target uncaught.
    for (const RouteToken& t : RouteTokens(text)) {
        if (std::optional<LatLon> p = ParseRoutePosition(t.text)) RoutePositionText(*p);
        ParseSpeedLevel(t.suffix);
    }
    try {
        ImportedPlan imported = ReadRouteText(text, Data());
        PlanDatabase db;
        std::string problem;
        // Opening needs the imported plan, so reading comes first. A failure here ends the run as
        // an ordinary result.
        if (!db.Open(Data(), imported, problem)) return 0;
        clsWaypoint plan;
        std::vector<std::string> notes, warnings;
        BuildPlan(imported, &db, "FUZZ", plan, notes, warnings, Data());
        // BuildPlan has to refuse a plan by throwing, not by returning one with no points or more
        // than kMaxWaypoints. The trap stops the process, so the catch below can't hide it.
        if (plan.wptCount < 1 || plan.wptCount > kMaxWaypoints) __builtin_trap();
        // The string is dropped: this checks only that writing completes, not that the route reads
        // back the same.
        RouteString(plan, Data());
    } catch (const PlanFormatError&) {
    }
    return 0;
}
