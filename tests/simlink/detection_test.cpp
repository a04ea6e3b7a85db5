/*
 * Checks how a running simulator is recognised by its windows and how its directory is found, with
 * HeadlessSystem standing in for windows, registry and files. FindSimulator yields a version text,
 * and LocateSimulator takes such a text. It settles the directories of all three versions from the
 * settings or the registry, writes them back and then looks for the module of the requested
 * version. The settings are a real file in a temporary directory, and RecordingShell keeps the
 * message boxes for inspection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/glue.h"
#include "navdata/files.h"
#include "navdata/settings.h"
#include "simlink/detection.h"
#include "test_support.h"

using namespace volmira;
using volmira::testing::RecordingShell;
using volmira::testing::TempDir;

namespace {

struct Window {
    const char* className;
    const char* caption;
};

TEST(FindSimulator, FirstOfFs2000Fs98Fs6) {
    // The order of the windows does not matter, only the rank of the version. FS2000 is known by
    // its exact caption and is tried before the FS98 class, because a window can have both, as one
    // row shows.
    struct Row {
        const char* name;
        std::vector<Window> windows;
        const char* version;  // nullptr: none found
        int found;            // index of the window found
    } rows[] = {
        {"FS6 alone", {{"FS6MAIN", "Flight Simulator"}}, "FS6", 0},
        {"FS98 over FS6", {{"FS6MAIN", "x"}, {"FS98MAIN", "y"}}, "FS98", 1},
        {"FS98 by class whatever its caption", {{"FS98MAIN", "Something Else"}}, "FS98", 0},
        {"FS2000 by caption over FS98",
         {{"FS98MAIN", "Microsoft Flight Simulator 98"},
          {"AnyClass", "Microsoft Flight Simulator 2000"},
          {"FS6MAIN", "z"}},
         "FS2000",
         1},
        {"FS2000 with the FS98 class",
         {{"FS98MAIN", "Microsoft Flight Simulator 2000"}},
         "FS2000",
         0},
        {"only the whole caption counts",
         {{"Other", "Microsoft Flight Simulator 2000 "}, {"Other", "Microsoft Flight Simulator"}},
         nullptr,
         0},
        {"no simulator", {{"Notepad", "Untitled"}}, nullptr, 0},
    };
    for (const Row& r : rows) {
        // A new system for each row keeps the windows of earlier rows out of the search.
        HeadlessSystem system;
        std::vector<WindowHandle> handles;
        for (const Window& w : r.windows)
            handles.push_back(system.CreateTopLevelWindow(w.className, w.caption, {}));
        // Both results start with recognisable values: a failed search sets the window to 0 but
        // leaves the version text as it was.
        WindowHandle window = 12345;
        std::string version = "before";
        const bool found = FindSimulator(system, window, version);
        EXPECT_EQ(found, r.version != nullptr) << r.name;
        if (r.version) {
            EXPECT_EQ(version, r.version) << r.name;
            EXPECT_EQ(window, handles[r.found]) << r.name;
        } else {
            EXPECT_EQ(window, 0u) << r.name;
            EXPECT_EQ(version, "before") << r.name;
        }
    }
}

// The test framework builds a new object for each test, so settings, registry and boxes start
// empty. The member dir has to stay before settings, which takes its path.
class LocateTest : public ::testing::Test {
  protected:
    TempDir dir;
    Settings settings{dir.Path() + "/Volmira.ini"};
    HeadlessSystem system;
    RecordingShell shell;

    // The lookup result is used without a check, so the version must be one that FindSimulatorKind
    // knows.
    void Registry(const char* version, const std::string& text) {
        const SimulatorKind* k = FindSimulatorKind(version);
        system.SetRegistryText(RegistryRoot::LocalMachine, k->registryKey, k->registryValue, text);
    }
};

TEST_F(LocateTest, DirectoriesFromTheSettingsOrTheRegistryAreWrittenBack) {
    settings.WriteString("COMMON", "FS6DIR", "C:\\FS6\\");
    // Without the escapes this ends in two backslashes. Exactly one is removed from a directory in
    // the settings, so one remains, and joining it to \MODULES gives the double backslash in the
    // file added below.
    settings.WriteString("COMMON", "FS98DIR", "D:\\Games\\FS98\\\\");
    // FS6 already has a directory in the settings, so this value must not be used.
    Registry("FS6", "E:\\unused");
    Registry("FS2000", "F:\\FS2000\\");
    system.AddFile("D:\\Games\\FS98\\\\MODULES\\FS6IPC.DLL");
    ASSERT_TRUE(LocateSimulator(system, "FS98", settings, shell));
    EXPECT_EQ(settings.ReadString("COMMON", "FS6DIR", "?"), "C:\\FS6");
    EXPECT_EQ(settings.ReadString("COMMON", "FS98DIR", "?"), "D:\\Games\\FS98\\");
    // A directory from the registry is written as it stands, with its final backslash.
    EXPECT_EQ(settings.ReadString("COMMON", "FS2000DIR", "?"), "F:\\FS2000\\");
    EXPECT_TRUE(shell.boxes.empty());

    // The keys go into the file in the order FS6, FS98, FS2000.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(settings.Path(), lines));
    std::string keys;
    // The section line has no equals sign, so find returns npos and the whole line is taken.
    for (const std::string& l : lines)
        keys += l.substr(0, l.find('=')) + " ";
    EXPECT_EQ(keys, "[COMMON] FS6DIR FS98DIR FS2000DIR ");
}

TEST_F(LocateTest, AnEmptyValueIsRefreshedFromTheRegistryEveryTime) {
    system.AddFile("C:\\FS6\\MODULES\\FS6IPC.DLL");
    Registry("FS6", "C:\\FS6");
    ASSERT_TRUE(LocateSimulator(system, "FS6", settings, shell));
    EXPECT_EQ(settings.ReadString("COMMON", "FS6DIR", "?"), "C:\\FS6");
    // The default "?" would come back if the key were absent, so an empty result shows that it was
    // written.
    EXPECT_EQ(settings.ReadString("COMMON", "FS98DIR", "?"), "");  // written, and empty
    settings.WriteString("COMMON", "FS98DIR", "");
    Registry("FS98", "G:\\FS98");
    // FS98 is refreshed although FS6 is the version asked for, since each call settles all three
    // directories.
    LocateSimulator(system, "FS6", settings, shell);
    EXPECT_EQ(settings.ReadString("COMMON", "FS98DIR", "?"), "G:\\FS98");
}

TEST_F(LocateTest, AMissingModuleIsAWarningWithItsPath) {
    Registry("FS2000", "C:\\FS2000");
    EXPECT_FALSE(LocateSimulator(system, "FS2000", settings, shell));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].kind, MessageKind::Warning);
    EXPECT_EQ(shell.boxes[0].caption, "Volmira");
    EXPECT_EQ(shell.boxes[0].text, "C:\\FS2000\\MODULES\\FS6IPC.DLL\nNot Found.");
    // The directories are written all the same.
    EXPECT_EQ(settings.ReadString("COMMON", "FS2000DIR", "?"), "C:\\FS2000");
    // Without any directory the path starts at the root.
    shell.boxes.clear();
    EXPECT_FALSE(LocateSimulator(system, "FS98", settings, shell));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "\\MODULES\\FS6IPC.DLL\nNot Found.");
}

}  // namespace
