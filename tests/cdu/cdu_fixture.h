// A CDU as the program has it after its start: a copy of the sample program directory, the
// FMS window created, both plans reset, the MENU page shown; and the sample plan loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/instrument_windows.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "display/nd_controls.h"
#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "support/test_files.h"

namespace volmira::test {

struct CduCore {
    testing::TempDir dir;
    HeadlessShell shell;
    Core core{shell};

    CduCore() {
        std::filesystem::copy(std::string(VOLMIRA_SOURCE_DIR) + "/sample", dir.Path(),
                              std::filesystem::copy_options::recursive);
        core.SetExeDir(dir.Path());
        CreateFmsWindow(core);
        ResetPlan(core.modified, ReadAircraftProfile(core.settings));
        ResetPlan(core.active, ReadAircraftProfile(core.settings));
        SetupNdSize(core, false);
        SelectPage(core, kPageMenu);
    }

    // Types the text into the scratchpad and presses the line select key (0 = L1 .. 11 = R6).
    void Enter(const std::string& text, int key) {
        for (char c : text)
            EnterKey(core, std::string(1, c));
        LineSelect(core, key);
    }
    const std::string& Row(int r) const { return core.screen.rows[r]; }
};

// The sample plan (8 waypoints) loaded into the modified plan, the lamp lit.
inline void LoadSample(CduCore& t) {
    PagedList pages;
    ASSERT_EQ(LoadPlan(t.core.PlanDir(), "KSEAKPDX.VRT", t.core.modified,
                       ReadAircraftProfile(t.core.settings), t.core.page.legCounts, t.core.aircraft,
                       pages),
              kLoadOk);
    ExecLampOn(t.core);
}

}  // namespace volmira::test
