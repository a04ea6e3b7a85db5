// What the tests against real stand-in processes share: no simulator window open before a
// test, a folder of the test's own (removed after it), the platform that finds the simulators,
// and a shell that keeps the texts of its message boxes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_shell.h"
#include "simlink/detection.h"
#include "simlink/win32/win32_platform.h"
#include "support/stand_in_process.h"

namespace volmira::testing {

class Boxes : public HeadlessShell {
  public:
    std::vector<std::string> texts;
    void Ask(const Question& q, Answer then) override {
        texts.push_back(q.text);
        HeadlessShell::Ask(q, std::move(then));
    }
};

class StandInFixture : public ::testing::Test {
  protected:
    // folder: the start of the name of the test's folder in the temporary folder.
    explicit StandInFixture(const char* folder) : folder_(folder) {}

    void SetUp() override {
        WindowHandle w = 0;
        std::string version;
        ASSERT_FALSE(FindSimulator(detection, w, version))
            << "a simulator window is open already (" << version << ")";
        dir = std::filesystem::temp_directory_path() /
              (folder_ + "-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Dir(const std::string& name) const { return (dir / name).string(); }

    Win32IpcPrimitives ipc;
    Win32DetectionPlatform detection;
    std::filesystem::path dir;

  private:
    std::string folder_;
};

}  // namespace volmira::testing
