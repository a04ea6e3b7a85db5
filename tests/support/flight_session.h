// A console session on a world for whole-flight tests: the core started up in a program folder,
// the console's commands, and what the program printed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/headless_keyboard.h"
#include "app/instrument_windows.h"
#include "app/startup.h"
#include "console.h"
#include "world.h"

namespace volmira::test {

class FlightSession {
  public:
    FlightSession(ConsoleWorld& world, const std::filesystem::path& dir)
        : core(shell), console(core, shell, world, out) {
        shell.onMessage = [this](const std::string& line) { out << line << '\n'; };
        core.SetExeDir(dir.string());
        core.keyboard = &keyboard;
        core.sim.Attach(world.Ipc(), world.Detection());
        CreateFmsWindow(core);
    }

    ::testing::AssertionResult Start() {
        if (!StartUp(core, false, false)) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Exec(const std::string& line) {
        if (console.Execute(line)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << line << "\n" << out.str();
    }
    // The plan FLPN/NAME loaded and executed on the CDU, the PROG page shown.
    ::testing::AssertionResult LoadAndExecute(const std::string& name) {
        for (const std::string& line :
             {std::string("key MENU L2 L1"), "type " + name, std::string("key L6 EXEC PROG")})
            if (auto r = Exec(line); !r) return r;
        return ::testing::AssertionSuccess();
    }

    std::ostringstream out;
    HeadlessShell shell;
    HeadlessKeyboard keyboard;
    Core core;
    Console console;
};

}  // namespace volmira::test
