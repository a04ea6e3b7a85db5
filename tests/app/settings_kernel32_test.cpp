// Our settings reader and writer against GetPrivateProfileStringA, GetPrivateProfileIntA and
// WritePrivateProfileStringA on the same awkward files. They agree except where the settings
// format of this program says otherwise; each such difference is listed below with its reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "navdata/format.h"
#include "navdata/settings.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::ReadFile;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

struct Probe {
    const char* section;
    const char* key;
};

struct IniCase {
    const char* name;
    std::string content;
    std::vector<Probe> probes;
};

std::vector<IniCase> Cases() {
    return {
        {"duplicates",
         "[A]\r\nX=1\r\nX=2\r\n[B]\r\nY=2\r\n[A]\r\nX=3\r\nZ=4\r\n",
         {{"A", "X"}, {"A", "Z"}, {"a", "x"}, {"B", "Y"}}},
        {"missing bracket",
         "[A]\r\nX=1\r\n[B\r\nY=2\r\n[C]\r\nZ=3\r\n",
         {{"A", "Y"}, {"B", "Y"}, {"C", "Z"}, {"A", "[B"}}},
        {"blank lines and comments",
         "; comment\r\n\r\n[A]\r\n\r\n; X=5\r\n# Y=6\r\nX=1\r\n\r\n",
         {{"A", "X"}, {"A", "; X"}, {"A", "# Y"}, {"A", "Y"}}},
        {"values",
         "[A]\r\n  K1 =  a b  c  \r\nK2=250ms\r\nK3=-42\r\nK4=\r\nK5=\"quoted\"\r\nK6='single'\r\n"
         "K7=\"half\r\nK8=+5\r\nK9=0x1F\r\nK10=4294967297\r\nK11= 12 \r\nK12=-\r\nK14\r\n"
         "K15=2147483648\r\nK16=99999999999999999999\r\nK17=\"-3\"\r\nK18=a=b\r\nK19=\t7\t\r\n",
         {{"A", "K1"},  {"A", "K2"},  {"A", "K3"},  {"A", "K4"},   {"A", "K5"},
          {"A", "K6"},  {"A", "K7"},  {"A", "K8"},  {"A", "K9"},   {"A", "K10"},
          {"A", "K11"}, {"A", "K12"}, {"A", "K14"}, {"A", "K15"},  {"A", "K16"},
          {"A", "K17"}, {"A", "K18"}, {"A", "K19"}, {"A", " K1 "}, {"A", "MISSING"}}},
        {"line ends LF", "[A]\nX=1\nY= 2 \n\n[B]\nZ=3", {{"A", "X"}, {"A", "Y"}, {"B", "Z"}}},
        {"no final line end", "[A]\r\nX=7", {{"A", "X"}}},
        {"key before any section", "K=1\r\n[A]\r\nX=2\r\n", {{"", "K"}, {"A", "K"}, {"A", "X"}}},
        {"section names",
         "[ SP ]\r\nQ=1\r\n  [IND]\r\nR=2\r\n[T]x\r\nS=3\r\n",
         {{"SP", "Q"}, {" SP ", "Q"}, {"IND", "R"}, {"T", "S"}, {"T]x", "S"}}},
        {"long values",
         "[A]\r\nL=" + std::string(300, 'v') + "\r\nM=" + std::string(253, 'm') + "\r\n",
         {{"A", "L"}, {"A", "M"}}},
        {"empty file", "", {{"A", "X"}}},
    };
}

// One observed difference, in a form that names the case, the probe and both values.
std::string Difference(const std::string& caseName, const Probe& p, const char* what,
                       const std::string& ours, const std::string& windows) {
    return caseName + ": [" + p.section + "] " + p.key + " " + what + " ours=" + ours +
           " windows=" + windows;
}

std::string WindowsText(const std::string& path, const Probe& p) {
    char buffer[300];
    GetPrivateProfileStringA(p.section, p.key, "DEF", buffer, 255, path.c_str());
    return buffer;
}

int32_t WindowsInteger(const std::string& path, const Probe& p) {
    return static_cast<int32_t>(GetPrivateProfileIntA(p.section, p.key, -77, path.c_str()));
}

TEST(SettingsAgainstKernel32, ReadsAgreeExceptWhereTheFormatSaysOtherwise) {
    const std::vector<std::string> expected = {
        // The default applies only when the key is missing: an empty value reads as 0.
        "values: [A] K4 integer ours=0 windows=-77",
        // Only a minus sign may stand before the digits of an integer.
        "values: [A] K8 integer ours=0 windows=5",
        // Integers are decimal: "0x1F" has the digit 0 and then a letter.
        "values: [A] K9 integer ours=0 windows=31",
        // Values are given by lines inside a section; lines before the first section give none.
        "key before any section: [] K text ours=DEF windows=1",
        "key before any section: [] K integer ours=-77 windows=1",
    };
    TempDir dir;
    std::vector<std::string> observed;
    int n = 0;
    for (const IniCase& c : Cases()) {
        std::string path = dir / ("read" + std::to_string(n++) + ".ini");
        WriteFile(path, c.content);
        Settings ours(path);
        for (const Probe& p : c.probes) {
            std::string t = ours.ReadString(p.section, p.key, "DEF"), wt = WindowsText(path, p);
            if (t != wt) observed.push_back(Difference(c.name, p, "text", t, wt));
            int32_t i = ours.ReadInteger(p.section, p.key, -77), wi = WindowsInteger(path, p);
            if (i != wi)
                observed.push_back(
                    Difference(c.name, p, "integer", Format("%d", i), Format("%d", wi)));
        }
    }
    EXPECT_EQ(observed, expected);
}

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    std::vector<Probe> probes;
};

TEST(SettingsAgainstKernel32, WritesReadBackAlikeAndKeepTheRestOfTheFile) {
    static const std::string kLongValue(300, 'w');
    const std::vector<WriteCase> cases = {
        {"replace",
         "; head\r\n[A]\r\n  X = 1 \r\n\r\nY=2\r\n\r\n[B]\r\nZ=3\r\n",
         "A",
         "X",
         "9",
         {{"A", "X"}, {"A", "Y"}, {"B", "Z"}}},
        {"add to a section",
         "; head\r\n[A]\r\n  X = 1 \r\n\r\nY=2\r\n\r\n[B]\r\nZ=3\r\n",
         "A",
         "NEW",
         "v",
         {{"A", "NEW"}, {"A", "X"}, {"A", "Y"}, {"B", "Z"}, {"B", "NEW"}}},
        {"new section in an LF file", "[A]\nX=1\n", "C", "NEW", "v", {{"C", "NEW"}, {"A", "X"}}},
        {"no final line end", "[A]\r\nX=1", "A", "Y", "-5", {{"A", "X"}, {"A", "Y"}}},
        {"missing file", nullptr, "COMMON", "STARTUP", "1", {{"COMMON", "STARTUP"}}},
        {"duplicate sections",
         "[A]\r\nX=1\r\n[B]\r\n[A]\r\nY=2\r\n",
         "A",
         "Y",
         "7",
         {{"A", "X"}, {"A", "Y"}}},
        {"value with blanks", "[A]\r\nX=1\r\n", "A", "X", " padded ", {{"A", "X"}}},
        {"missing bracket", "[A]\r\nX=1\r\n[B\r\nQ=1\r\n", "B", "Q", "2", {{"A", "Q"}, {"B", "Q"}}},
        {"key before any section",
         "K=0\r\n[A]\r\nX=1\r\n",
         "A",
         "K",
         "2",
         {{"A", "K"}, {"A", "X"}}},
        {"letter case", "[a]\r\nx=1\r\n", "A", "X", "2", {{"A", "X"}}},
        {"long value", "[A]\r\nX=1\r\n", "A", "L", kLongValue.c_str(), {{"A", "L"}, {"A", "X"}}},
        {"empty value", "[A]\r\nX=1\r\n", "A", "X", "", {{"A", "X"}}},
    };
    // Where the bytes differ: this program's writer changes only the line of its key and stores
    // the text as given; Wine rewrites the whole file in its own form.
    const std::vector<std::string> expectedByteDifferences = {
        "replace",                    // Wine drops the blank lines and writes "  X = 1 " anew
        "add to a section",           // Wine drops the blank lines
        "new section in an LF file",  // Wine turns every LF into CR LF
        "value with blanks",          // Wine drops the blanks before the value
    };
    TempDir dir;
    std::vector<std::string> byteDifferences;
    int n = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string oursPath = dir / ("ours" + std::to_string(n) + ".ini");
        std::string windowsPath = dir / ("windows" + std::to_string(n) + ".ini");
        ++n;
        if (c.before) {
            WriteFile(oursPath, c.before);
            WriteFile(windowsPath, c.before);
        }
        Settings ours(oursPath);
        ASSERT_TRUE(ours.WriteString(c.section, c.key, c.value));
        ASSERT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, windowsPath.c_str()));
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, windowsPath.c_str());  // flush

        Settings theirs(windowsPath);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(std::string(p.section) + "/" + p.key);
            EXPECT_EQ(WindowsText(oursPath, p), WindowsText(windowsPath, p));
            EXPECT_EQ(ours.ReadString(p.section, p.key, "DEF"),
                      theirs.ReadString(p.section, p.key, "DEF"));
        }
        if (ReadFile(oursPath) != ReadFile(windowsPath)) byteDifferences.push_back(c.name);
    }
    EXPECT_EQ(byteDifferences, expectedByteDifferences);
}

}  // namespace
