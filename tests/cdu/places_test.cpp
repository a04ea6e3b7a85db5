// The places of the sample settings file: the FMS, the small CDU and the ND of either size
// side by side inside the client area of an 800 x 600 simulator window.
#include <gtest/gtest.h>

#include "cdu_fixture.h"
#include "display/nd_controls.h"

using namespace volmira;

namespace {

struct Box {
    const char* name;
    int left, top, width, height;
};

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// An 800 x 600 window less its frame, caption and menu bar.
constexpr int kClientWidth = 792, kClientHeight = 540;

TEST(SamplePlaces, TheInstrumentsSitSideBySideInASmallSimulatorWindow) {
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "MINI" : "NORMAL");
        test::CduCore t;
        SetupNdSize(t.core, mini);
        const Settings& ini = t.core.settings;
        auto box = [&](const char* name, PanelId id, const char* section, const char* x,
                       const char* y) {
            const HeadlessShell::PanelState& p = t.shell.Panel(id);
            return Box{name, ini.ReadInteger(section, x, 0), ini.ReadInteger(section, y, 0),
                       p.width, p.height};
        };
        const Box boxes[] = {box("pnlFMS", PanelId::Fms, "FMS", "FMSX", "FMSY"),
                             box("pnlCDU", PanelId::Cdu, "FMS", "CDUX", "CDUY"),
                             box("pnlND", PanelId::Nd, mini ? "MINI" : "NORMAL", "X", "Y")};
        for (const Box& b : boxes) {
            EXPECT_GT(b.width, 0) << b.name;
            EXPECT_GE(b.left, 0) << b.name;
            EXPECT_GE(b.top, 0) << b.name;
            EXPECT_LE(b.left + b.width, kClientWidth) << b.name;
            EXPECT_LE(b.top + b.height, kClientHeight) << b.name;
        }
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = i + 1; j < 3; ++j)
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " " << boxes[j].name;
    }
}

}  // namespace
