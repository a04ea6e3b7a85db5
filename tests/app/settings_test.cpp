#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "navdata/settings.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::ReadFile;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// One file with the awkward forms a hand-edited Volmira.ini can hold.
const char* const kAwkward =
    "KEYCODE=4\r\n"  // before any section: belongs to none
    "[COMMON]\r\n"
    "INTERVAL1=250ms\r\n"
    "  interval2 =  1500  \r\n"
    "NDSCALE=2\r\n"
    "TIMEOUT=\r\n"
    "KEYCODE=+5\r\n"
    "KEYSTAYONTOP=0x1F\r\n"
    "KEYLNAVONOFF=-\r\n"
    "FS6DIR=  C:\\Program Files\\FS6  \r\n"
    "FS98DIR=\"C:\\FS98\"\r\n"
    "FS2000DIR=\"half\r\n"
    ";NDCOMPASS=3\r\n"
    "INTERVAL1=999\r\n"  // a second key of the name: the first counts
    "\r\n"
    "[FMS\r\n"  // no "]": not a section, its keys stay in COMMON
    "FMSX=-120\r\n"
    "[ fms ]\n"  // LF alone, blanks inside the brackets
    "FMSY=-7\n"
    "CDUX=4294967297\n"
    "[COMMON]\r\n"  // a second section of the name: the first counts
    "NDCOMPASS=5\r\n"
    "[AIRCRAFT]\r\n"
    "MODEL=B737 = 800\r\n"
    "CLBVS=2147483648\r\n"
    "RESTALT=12000";  // no line end after the last line

struct ReadRow {
    const char* section;
    const char* key;
    const char* text;  // ReadString with the default "DEF"
    int32_t integer;   // ReadInteger with the default -77
};

TEST(Settings, ReadsTheAwkwardFileAsWindowsWouldWhereTheFormatIsSilent) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    WriteFile(s.Path(), kAwkward);
    const ReadRow rows[] = {
        {"COMMON", "INTERVAL1", "250ms", 250},  // digits up to the first other character
        {"common", "Interval2", "1500", 1500},
        {"COMMON", "NDSCALE", "2", 2},
        {"COMMON", "TIMEOUT", "", 0},           // an empty value is not a missing key
        {"COMMON", "KEYCODE", "+5", 0},         // only a minus sign may stand before the digits
        {"COMMON", "KEYSTAYONTOP", "0x1F", 0},  // decimal only
        {"COMMON", "KEYLNAVONOFF", "-", 0},
        {"COMMON", "FS6DIR", "C:\\Program Files\\FS6", 0},
        {"COMMON", "FS98DIR", "C:\\FS98", 0},  // one pair of quotes dropped
        {"COMMON", "FS2000DIR", "\"half", 0},
        {"COMMON", "NDCOMPASS", "DEF", -77},  // only in the second COMMON
        {"COMMON", ";NDCOMPASS", "3", 3},     // no comment syntax
        {"COMMON", "FMSX", "-120", -120},     // "[FMS" opened nothing
        {"FMS", "FMSX", "DEF", -77},
        {"FMS", "FMSY", "-7", -7},
        {"FMS", "CDUX", "4294967297", 1},  // wraps as 32 bits, as Windows does
        {"AIRCRAFT", "MODEL", "B737 = 800", 0},
        {"AIRCRAFT", "CLBVS", "2147483648", INT32_MIN},
        {"AIRCRAFT", "RESTALT", "12000", 12000},
        {"AIRCRAFT", "KEYCODE", "DEF", -77},
        {"MINI", "X", "DEF", -77},
        {"", "KEYCODE", "DEF", -77},  // the lines before the first section are in none
    };
    for (const ReadRow& r : rows) {
        SCOPED_TRACE(std::string(r.section) + "/" + r.key);
        EXPECT_EQ(s.ReadString(r.section, r.key, "DEF"), r.text);
        EXPECT_EQ(s.ReadInteger(r.section, r.key, -77), r.integer);
    }
}

TEST(Settings, MissingFileGivesDefaultsAndLongTextsKeep254Characters) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    EXPECT_EQ(s.ReadInteger("COMMON", "INTERVAL1", 500), 500);
    EXPECT_EQ(s.ReadString("COLORS", "DISPLAY", "542800"), "542800");
    EXPECT_EQ(Settings().ReadInteger("COMMON", "NDSCALE", 1), 1);  // no path at all

    std::string longValue(300, 'v');
    WriteFile(s.Path(), "[COMMON]\nFS6DIR=" + longValue + "\n");
    EXPECT_EQ(s.ReadString("COMMON", "FS6DIR", ""), std::string(254, 'v'));
    EXPECT_EQ(s.ReadString("COMMON", "FS98DIR", longValue), std::string(254, 'v'));
}

TEST(Settings, EmptyAndBinaryFilesReadAsMissingKeys) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    for (std::string content : {std::string(), std::string("\r\n\r\n"), std::string("[\0]=\0\n", 6),
                                std::string("]]]===[[[\n="), std::string(5000, '[')}) {
        WriteFile(s.Path(), content);
        EXPECT_EQ(s.ReadInteger("COMMON", "TIMEOUT", 500), 500);
        EXPECT_EQ(s.ReadString("COMMON", "FS6DIR", "d"), "d");
    }
}

struct WriteRow {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(Settings, WriteChangesOnlyTheLineOfItsKey) {
    const WriteRow rows[] = {
        {"replace in place, other lines kept byte for byte",
         "; head\r\n[FMS]\r\n  FMSX = 1 \r\n\r\nFMSY=2\r\n\r\n[MINI]\r\nX=3\r\n", "fms", "FMSX",
         "-120", "; head\r\n[FMS]\r\nFMSX=-120\r\n\r\nFMSY=2\r\n\r\n[MINI]\r\nX=3\r\n"},
        {"a new key follows the section's last line", "[FMS]\r\nFMSX=1\r\n\r\n[MINI]\r\nX=3\r\n",
         "FMS", "CDUX", "5", "[FMS]\r\nFMSX=1\r\nCDUX=5\r\n\r\n[MINI]\r\nX=3\r\n"},
        {"a new section at the end, in the file's line ends", "[FMS]\nFMSX=1\n", "COMMON",
         "STARTUP", "1", "[FMS]\nFMSX=1\n[COMMON]\nSTARTUP=1\n"},
        {"a last line without its end gets one", "[FMS]\r\nFMSX=1", "FMS", "FMSY", "2",
         "[FMS]\r\nFMSX=1\r\nFMSY=2\r\n"},
        {"a last line without its end keeps it so", "[FMS]\r\nFMSX=1\r\n[MINI]\r\nX=3", "FMS",
         "FMSX", "2", "[FMS]\r\nFMSX=2\r\n[MINI]\r\nX=3"},
        {"a missing file is created", nullptr, "COMMON", "FS6DIR", "C:\\FS6",
         "[COMMON]\r\nFS6DIR=C:\\FS6\r\n"},
        {"the first of two sections takes it", "[FMS]\r\nX=1\r\n[MINI]\r\n[FMS]\r\nY=2\r\n", "FMS",
         "Y", "7", "[FMS]\r\nX=1\r\nY=7\r\n[MINI]\r\n[FMS]\r\nY=2\r\n"},
        {"the key keeps its spelling", "[fms]\r\nfmsx=1\r\n", "FMS", "FMSX", "2",
         "[fms]\r\nfmsx=2\r\n"},
        {"a section without its closing bracket is not the section", "[FMS\r\nFMSX=1\r\n", "FMS",
         "FMSX", "2", "[FMS\r\nFMSX=1\r\n[FMS]\r\nFMSX=2\r\n"},
        {"a text is stored unchanged", "[COMMON]\r\n", "COMMON", "FS6DIR", " C:\\A B ",
         "[COMMON]\r\nFS6DIR= C:\\A B \r\n"},
    };
    for (const WriteRow& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        Settings s(dir / "Volmira.ini");
        if (r.before) WriteFile(s.Path(), r.before);
        EXPECT_TRUE(s.WriteString(r.section, r.key, r.value));
        EXPECT_EQ(ReadFile(s.Path()), r.after);
    }
}

TEST(Settings, IntegersAreWrittenAsDecimalTextAndReadBack) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    for (int32_t v : {0, -1, -120, 14000, INT32_MIN, INT32_MAX}) {
        ASSERT_TRUE(s.WriteInteger("FMS", "FMSX", v));
        EXPECT_EQ(s.ReadInteger("FMS", "FMSX", 99), v);
    }
    EXPECT_EQ(ReadFile(s.Path()), "[FMS]\r\nFMSX=2147483647\r\n");
}

TEST(Settings, AFailedWriteIsReportedAndKeepsTheFile) {
    TempDir dir;
    Settings missingDir(dir / "no-such-dir" + "/Volmira.ini");
    EXPECT_FALSE(missingDir.WriteString("COMMON", "STARTUP", "1"));

    // A read-only file is not replaced: the write fails and the file stays as it was.
    namespace fs = std::filesystem;
    Settings s(dir / "Volmira.ini");
    WriteFile(s.Path(), "[COMMON]\r\nSTARTUP=0\r\n");
    fs::permissions(s.Path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(s.WriteString("COMMON", "STARTUP", "1"));
    EXPECT_EQ(s.ReadInteger("COMMON", "STARTUP", 7), 0);
    fs::permissions(s.Path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(s.Path()), "[COMMON]\r\nSTARTUP=0\r\n");
    EXPECT_FALSE(fs::exists(s.Path() + ".new"));
    // What has the name of the new file (another writer's, a link) is neither used nor removed.
    fs::create_directory(s.Path() + ".new");
    EXPECT_TRUE(s.WriteString("COMMON", "STARTUP", "1"));
    EXPECT_EQ(ReadFile(s.Path()), "[COMMON]\r\nSTARTUP=1\r\n");
    EXPECT_TRUE(fs::is_directory(s.Path() + ".new"));
    EXPECT_FALSE(s.WriteString("", "STARTUP", "1"));
    EXPECT_FALSE(s.WriteString("COMMON", " ", "1"));
}

// The settings of a real Volmira.ini, with the aircraft profile the user set up.
const char* const kUsersFile =
    "[COMMON]\r\nSTARTUP=0\r\nINTERVAL1=250\r\nFS6DIR=\r\nFS98DIR=C:\\FS98\r\nFS2000DIR=\r\n"
    "[FMS]\r\nTRANSALT=18000\r\nFMSX=10\r\nFMSY=20\r\n[AIRCRAFT]\r\nMODEL=B737-800\r\n"
    "CLBSPD=0.78\r\nCRZALT=35000\r\n";

// Two programs on one folder (a console setting TRANSALT on the OPTION page while another docks
// and undocks the FMS) write their keys into one file at the same time: none of the keys either
// wrote is lost, nor any of the user's.
TEST(Settings, WritersOnOneFileAtOnceKeepEachOthersKeys) {
    TempDir dir;
    const std::string path = dir / "Volmira.ini";
    WriteFile(path, kUsersFile);
    constexpr int kWriters = 6, kWrites = 300;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&path, w] {
            Settings own(path);  // each writer with its own object, as each program has
            for (int i = 1; i <= kWrites; ++i)
                own.WriteInteger("FMS", "KEY" + std::to_string(w), i);
        });
    for (std::thread& t : writers)
        t.join();
    const Settings s(path);
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(s.ReadInteger("FMS", "KEY" + std::to_string(w), 0), kWrites) << "writer " << w;
    EXPECT_EQ(s.ReadString("AIRCRAFT", "MODEL", ""), "B737-800");
    EXPECT_EQ(s.ReadInteger("FMS", "TRANSALT", 0), 18000);
}

// A file that is there but cannot be read whole would be replaced by the one key written: the
// write is refused (with one warning however often it is tried), what is there stays, and the
// reads give the defaults.
TEST(Settings, AFileThatCannotBeReadIsNeverWritten) {
    namespace fs = std::filesystem;
    struct Row {
        const char* name;
        void (*make)(const std::string& path);
        bool (*unchanged)(const std::string& path);
    } rows[] = {
        {"a directory", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(p) && fs::is_empty(p); }},
#ifdef __linux__
        // Opens, but the read fails (EIO): the link is followed, and the memory of this process
        // at address 0 cannot be read, for root too.
        {"a file whose read fails",
         [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
         [](const std::string& p) {
             return fs::is_symlink(p) && fs::read_symlink(p) == "/proc/self/mem";
         }},
#endif
#ifndef _WIN32
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         [](const std::string& p) { return fs::is_fifo(p); }},
#endif
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
#ifndef _WIN32
        alarm(30);  // a FIFO opened as a file waits for ever: this ends such a test
#endif
        TempDir dir;
        Settings s(dir / "Volmira.ini");
        std::vector<std::string> warnings;
        auto take = [&] {
            if (std::optional<std::string> w = s.TakeWarning()) warnings.push_back(*w);
        };
        r.make(s.Path());
        EXPECT_EQ(s.ReadInteger("COMMON", "INTERVAL1", 500), 500);
        EXPECT_EQ(s.ReadString("AIRCRAFT", "MODEL", "none"), "none");
        take();
        EXPECT_FALSE(s.WriteString("COMMON", "FS98DIR", "C:\\FS98"));
        take();
        EXPECT_FALSE(s.WriteInteger("FMS", "CDUX", 5));
        take();
        EXPECT_TRUE(r.unchanged(s.Path()));
        EXPECT_FALSE(fs::exists(s.Path() + ".new"));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], s.Path() +
                                   " cannot be read: Volmira goes on with its default settings "
                                   "and does not write the file, so that the settings in it are "
                                   "kept.");
#ifndef _WIN32
        alarm(0);
#endif
    }
}

#ifdef _WIN32
// Another program holds the file open and lets no one read it.
TEST(Settings, AFileAnotherProgramLocksIsNeverWritten) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    WriteFile(s.Path(), kUsersFile);
    HANDLE lock = CreateFileA(s.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(s.ReadString("AIRCRAFT", "MODEL", "none"), "none");
    EXPECT_FALSE(s.WriteString("COMMON", "FS98DIR", "C:\\FS98"));
    EXPECT_TRUE(s.TakeWarning().has_value());
    EXPECT_FALSE(s.TakeWarning().has_value());
    CloseHandle(lock);
    EXPECT_EQ(ReadFile(s.Path()), kUsersFile);
}
#else
// The file of the report: one the user may write but not read. Root reads any file, so ctest
// runs this case again as nobody (app_settings_as_another_user).
TEST(Settings, AFileThisUserMayNotReadKeepsEverySetting) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file; run as another user by ctest";
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    WriteFile(s.Path(), kUsersFile);
    ASSERT_EQ(chmod(s.Path().c_str(), 0200), 0);
    EXPECT_EQ(s.ReadInteger("COMMON", "INTERVAL1", 500), 500);  // the defaults
    for (const char* key : {"FS6DIR", "FS98DIR", "FS2000DIR"})  // the start-up's save point
        EXPECT_FALSE(s.WriteString("COMMON", key, "")) << key;
    struct stat st;
    ASSERT_EQ(stat(s.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0200u);
    ASSERT_EQ(chmod(s.Path().c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(s.Path()), kUsersFile);
}

TEST(Settings, AReplacedFileKeepsItsMode) {
    TempDir dir;
    Settings s(dir / "Volmira.ini");
    WriteFile(s.Path(), kUsersFile);
    ASSERT_EQ(chmod(s.Path().c_str(), 0600), 0);
    ASSERT_TRUE(s.WriteInteger("FMS", "CDUX", 5));
    struct stat st;
    ASSERT_EQ(stat(s.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(s.ReadString("AIRCRAFT", "MODEL", ""), "B737-800");
}
#endif

}  // namespace
