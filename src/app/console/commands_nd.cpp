// The ND: its state and a press on its picture.
#include <cmath>

#include "app/glue.h"
#include "app/instrument_windows.h"
#include "console.h"
#include "display/nd_controls.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

bool CmdNd(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("nd takes no arguments");
    const Core& c = console.core;
    // Two-way choices: a mode other than kNdPln prints as MAP, and below, an orientation other
    // than kTrackUp prints as HDG.
    console.Print(std::string("mode ") + (c.nd.mode == kNdPln ? "PLN" : "MAP"));
    console.Print(std::string("orientation ") + (c.nd.orientation == kTrackUp ? "TRK" : "HDG"));
    console.Print("arcs " + Format("%d", c.nd.rangeArcs));
    console.Print("range " + ConsoleNumber(NdRangeNm(c)));
    console.Print("AltitudeArcDistance " + ConsoleNumber(c.altitudeArcDistance));
    return true;
}

bool CmdNdClick(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 2) return console.Fail("ndclick needs X Y");
    int32_t x = 0, y = 0;
    // Both words must convert before anything is clicked; a bad Y leaves the picture untouched
    // even when X was good.
    if (!WholeNumberArg(line.args[0], x) || !WholeNumberArg(line.args[1], y))
        return console.Fail("ndclick needs two whole numbers");
    // Handle's result is not passed on: once the two numbers are read, the command counts as
    // carried out, even if the press itself ends in an error.
    console.Handle([&] { imgNDMouseDown(console.core, MouseButton::Left, x, y); });
    return true;
}

const ConsoleCommandRegistrar kNd("nd", "nd", CmdNd);
const ConsoleCommandRegistrar kNdClick("ndclick", "ndclick X Y", CmdNdClick);

}  // namespace
}  // namespace volmira
