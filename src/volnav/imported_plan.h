// A flight plan as the planners' files give it: the two airports, the runways when the file
// names them, and the points of the route between them, in order. The readers give its texts
// (identifiers, names, procedures) in UTF-8 as the file has them; ReadPlan brings them into the
// Windows character set of the plan files (PlanText), naming what it leaves out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "volnav/byte_source.h"
#include "volnav/line_reader.h"
#include "volnav/source_data.h"

namespace volmira::volnav {

// Navaid: a navaid or fix whose sort the file does not tell; User: a place of the planner's own.
enum class PointType { Airport, Vor, Ndb, Fix, Navaid, User };

struct PlanPoint {
    std::string ident;
    PointType type = PointType::Fix;
    LatLon position;
    bool positioned = true;  // false: the file names the point only (taken from the database)
    int64_t line = 0;        // where the file names it
    // An altitude constraint the file states as one (feet); never a predicted altitude.
    std::optional<int32_t> altitudeFt;
    // The SID or STAR the point belongs to, as the file names it; empty en route.
    std::string procedure;
};

struct PlanAirport {
    std::string ident;
    std::string name;    // when the file gives one
    std::string runway;  // "16L", "05"; empty when the file names none
    std::optional<LatLon> position;
    int64_t line = 0;  // where the file names it
};

struct ImportedPlan {
    std::string format;  // "FS9 PLN", "FSX PLN", "X-Plane FMS 3", "SimBrief OFP" ...
    PlanAirport departure, arrival;
    int32_t cruiseAltitudeFt = 0;       // 0 when the file gives none
    std::vector<PlanPoint> route;       // without the departure and arrival airports
    std::string sid, star;              // the procedures the file names; empty: none
    std::vector<std::string> notes;     // what the file holds that is not taken over
    std::vector<std::string> warnings;  // what the user must look at (an entry given twice)
};

// A line of a plan file that cannot be read (line 0: the file as a whole, for something it
// lacks); nothing is converted then.
class PlanFormatError : public InputError {
  public:
    PlanFormatError(int64_t line, const std::string& what) : InputError(what), line_(line) {}
    int64_t Line() const { return line_; }

  private:
    int64_t line_;
};

struct XmlElement;

// The readers of the formats. Each throws PlanFormatError for a line it cannot read.
ImportedPlan ReadFs9Plan(LineReader& lines);
ImportedPlan ReadFsxPlan(const std::string& text);  // the whole file (UTF-8 or UTF-16)
ImportedPlan ReadXPlaneFms(LineReader& lines);
// The XML formats, from their root element: FSX/MSFS .PLN (SimBase.Document), FlightGear's
// route manager (PropertyList), Little Navmap .lnmpln (LittleNavmap), Garmin .fpl
// (flight-plan).
ImportedPlan ReadFsxPlan(const XmlElement& root);
ImportedPlan ReadFlightGearRoute(const XmlElement& root);
ImportedPlan ReadLittleNavmapPlan(const XmlElement& root);
ImportedPlan ReadGarminFpl(const XmlElement& root);
// A SimBrief OFP: the element that holds origin, destination, general and navlog (the root
// <OFP>, or another root such as <VMSAcars> with the same children).
ImportedPlan ReadSimBriefOfp(const XmlElement& ofp);

// The number of an element's text (or of an attribute's value, `attribute` not empty), with
// the element's line in the error; `what` names it there.
double XmlNumber(const XmlElement& e, const std::string& what, const std::string& attribute = "");
// The same truncated to a whole number, which must lie within +-1e9.
int32_t XmlWholeNumber(const XmlElement& e, const std::string& what);
// A latitude and longitude in decimal degrees, in range.
LatLon XmlPosition(const XmlElement& e, const XmlElement* lat, const XmlElement* lon,
                   const std::string& latAttribute = "", const std::string& lonAttribute = "");

// Puts the points into plan.route, without the first one when it is the departure airport and
// the last one when it is the arrival airport; an airport that the file did not name otherwise
// is taken from them. Throws PlanFormatError (line 0) when either airport is still unknown.
void SetRouteAndAirports(ImportedPlan& plan, std::vector<PlanPoint> points);

// Looks at the start of the file (XML: at its root element) and calls the reader of its
// format; throws PlanFormatError when it is none of them ("not a flight plan volnav knows").
// Its texts come back in the Windows character set: a character outside it and a byte that is
// not UTF-8 are left out of an identifier or name and named in a note (an identifier left empty
// becomes WPT and the point's number); an airport identifier with one is refused.
ImportedPlan ReadPlan(const std::string& fileBytes);

// A latitude or longitude as the PLN files write it: a hemisphere letter, then degrees with
// "*" or a degree sign, then minutes (decimal, or whole with seconds after "'"):
// N47* 26.99', N47° 26' 59.40", E9° 52' 32.92"; or decimal degrees, north and east positive
// (54.285833, -130.444678). Throws ConversionError otherwise.
double PlanCoordinate(const std::string& text, bool latitude);

// The runway of a planner's text: "RW16L", "16L", "1", "16 LEFT" give "16L", "16L", "01" and
// "16L"; empty when it is not a runway designator (a parking place, for one).
std::string PlanRunway(const std::string& text);

}  // namespace volmira::volnav
