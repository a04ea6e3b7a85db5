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

std::string Number(double v) {
    if (std::fabs(v) < 5e-7) v = 0.0;
    return Format("%.6f", v);
}

bool CmdNd(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("nd takes no arguments");
    const Core& c = console.core;
    console.Print(std::string("mode ") + (c.nd.mode == kNdPln ? "PLN" : "MAP"));
    console.Print(std::string("orientation ") + (c.nd.orientation == kTrackUp ? "TRK" : "HDG"));
    console.Print("arcs " + Format("%d", c.nd.rangeArcs));
    console.Print("range " + Number(NdRangeNm(c)));
    console.Print("AltitudeArcDistance " + Number(c.altitudeArcDistance));
    return true;
}

bool CmdNdClick(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 2) return console.Fail("ndclick needs X Y");
    int32_t x = 0, y = 0;
    try {
        x = ToInteger(line.args[0]);
        y = ToInteger(line.args[1]);
    } catch (const ConversionError&) {
        return console.Fail("ndclick needs two whole numbers");
    }
    console.Handle([&] { imgNDMouseDown(console.core, MouseButton::Left, x, y); });
    return true;
}

const ConsoleCommandRegistrar kNd("nd", "nd", CmdNd);
const ConsoleCommandRegistrar kNdClick("ndclick", "ndclick X Y", CmdNdClick);

}  // namespace
}  // namespace volmira
