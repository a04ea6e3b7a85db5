/*
 * Checks reading text by lines, searching directories, judging file names and replacing files, all
 * on real files in temporary directories. Line tests mostly send raw bytes through LinesOf and
 * compare the lines that come back. Write tests look at the directory afterwards as well as at the
 * result, because a refused or failed write must keep the old content and leave no new file
 * behind. Links, FIFOs, permission bits and the size limit are tested off Windows, the hidden
 * attribute on it. Some tests change state of the whole process, such as the umask or a signal
 * handler, and have to put it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include "navdata/files.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::ReadFile;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// Writes the bytes to a file of its own and reads them back as lines. A failed read is reported
// with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<std::string> LinesOf(const std::string& content) {
    TempDir dir;
    std::string path = dir / "f.txt";
    WriteFile(path, content);
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(path, lines));
    return lines;
}

using Lines = std::vector<std::string>;

// A line end closes a line and does not open another, so "AIR\nDEP\n" is two lines and an empty
// file has none. The NUL row gives its lengths explicitly, as a plain literal would stop at the
// NUL.
TEST(TextLineReader, LineEndsAndTheLastLine) {
    struct Row {
        const char* name;
        std::string content;
        Lines want;
    } rows[] = {
        {"empty file", "", {}},
        {"CR LF", "AIR\r\nDEP\r\n", {"AIR", "DEP"}},
        {"LF", "AIR\nDEP\n", {"AIR", "DEP"}},
        {"mixed", "AIR\r\nDEP\nARR", {"AIR", "DEP", "ARR"}},
        {"final line without its end", "AIR", {"AIR"}},
        {"blank lines count", "\n\r\n\nX", {"", "", "", "X"}},
        {"a lone CR is not a line end", "A\rB\n", {"A\rB"}},
        {"only the CR before the LF goes", "A\r\r\n", {"A\r"}},
        {"a CR at the very end of the file", "A\r", {"A"}},
        {"NUL bytes are characters", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(LinesOf(r.content), r.want);
    }
}

TEST(TextLineReader, LongLinesKeepTheirFirst255Characters) {
    std::string a255(255, 'a'), b256(256, 'b'), c300(300, 'c');
    // 255, 256 and 300 characters are at the limit, one over it and well over it. "next" must come
    // out whole each time, so the excess has to be skipped up to the LF.
    EXPECT_EQ(LinesOf(a255 + "\r\nnext\r\n"), (Lines{a255, "next"}));
    EXPECT_EQ(LinesOf(b256 + "\r\nnext"), (Lines{std::string(255, 'b'), "next"}));
    EXPECT_EQ(LinesOf(c300 + "\nnext\n"), (Lines{std::string(255, 'c'), "next"}));
    // The first CR is character 255 and is kept; the second belongs to the line end. A reader that
    // cuts at 255 before it looks for the line end must still get this right.
    EXPECT_EQ(LinesOf(std::string(254, 'd') + "\r\r\n"), (Lines{std::string(254, 'd') + "\r"}));
    // The rest of a long line is not a line of its own.
    EXPECT_EQ(LinesOf(std::string(255, 'e') + "AIRxyz\n").size(), 1u);
}

TEST(TextLineReader, LinesAcrossTheReadBlocksReadAsOne) {
    // Lines of every length around the block size, so that ends and CRs fall on the boundary.
    std::string content;
    Lines want;
    // Ten rounds of the lengths 0 to 299, with LF after each third line and CR LF after the
    // others, make about 450,000 bytes. In each round the lengths 256 to 299 are expected cut to
    // 255.
    for (int i = 0; i < 3000; ++i) {
        std::string line(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26));
        content += line + (i % 3 ? "\r\n" : "\n");
        want.push_back(line.substr(0, 255));
    }
    content += std::string(70000, 'z');  // one line longer than a block, at the end
    want.push_back(std::string(255, 'z'));
    EXPECT_EQ(LinesOf(content), want);
}

TEST(TextLineReader, ADirectoryOrAMissingFileCannotBeOpened) {
    TempDir dir;
    TextLineReader reader;
    EXPECT_FALSE(reader.Open(dir / "missing.txt"));
    EXPECT_FALSE(reader.Open(dir.Dir("sub")));
    // The vector starts with an entry to show that a failed read empties it instead of leaving old
    // lines to the caller.
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(ReadTextLines(dir / "missing.txt", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(Files, SearchIgnoresLetterCaseAndTakesWildcards) {
    TempDir dir;
    for (const char* name : {"ALPHA1.txt", "bravo2.TXT", "charlie.txt.bak", "delta.vrt"})
        WriteFile(dir / name, "x");
    dir.Dir("ECHO.txt.d");
    // The pattern has to match the whole name, so charlie.txt.bak and ECHO.txt.d stay out. The
    // result is sorted before the comparison so that the test does not depend on the order of the
    // search.
    std::vector<std::string> names = FindFiles(JoinPath(dir.Path(), "*.txt"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA1.txt", "bravo2.TXT"}));
    EXPECT_EQ(FindFiles(JoinPath(dir.Path(), "?ELTA.VRT")),
              (std::vector<std::string>{"delta.vrt"}));
    // FileExists takes a pattern too: this one is satisfied by delta.vrt.
    EXPECT_TRUE(FileExists(JoinPath(dir.Path(), "*.VRT")));
    EXPECT_TRUE(FileExists(dir / "ALPHA1.txt"));
    EXPECT_TRUE(FileExists(dir / "alpha1.TXT"));  // a name in another letter case too
    EXPECT_TRUE(FileExists(dir.Path()));          // a directory counts
    EXPECT_FALSE(FileExists(dir / "missing"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FindFiles(JoinPath(dir / "missing", "*.txt")).empty());
}

// A name made of dots alone is refused, while dots beside other characters, as in "..x", are
// allowed. Both kinds of slash and the colon are refused on each platform, so a name accepted here
// cannot lead to another directory or drive.
TEST(Files, PlainFileNamesStayInTheirDirectory) {
    for (const char* ok : {"KSEA-KPDX.VRT", "ROUTE 1.TXT", "a", "..x", "x..", ".VRT", "A+B-C.VRT",
                           // Windows-1252 letters and signs among the bytes 0x80 to 0x9F
                           "\x80.VRT", "\x8AIBENIK.VRT", "\x8C\x9F.VRT", "Z\xDCRICH.VRT"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "...", "../X.VRT", "..\\X.VRT", "A/B", "A\\B", "C:X.VRT",
                            "C:\\X", "/etc/passwd", "../../X",
                            // what Windows refuses in a name: wildcards, < > " |
                            "*.VRT", "A?.VRT", "A<B", "A>B", "A\"B", "A|B",
                            // control characters, and the bytes that Windows-1252 leaves
                            // undefined: Windows makes them the controls U+0081 to U+009D
                            "A\tB", "A\nB", "\x1F.VRT", "A\x7F", "\x81.VRT", "A\x8D", "A\x8F",
                            "A\x90.VRT", "\x9D\x9D.VRT"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // The length is given because a plain literal would end at the NUL and be tested as the valid
    // name "A".
    EXPECT_FALSE(IsPlainFileName(std::string("A\0B", 3)));
    // No separator is put after an empty directory, which would turn "x" into "/x" at the root,
    // nor after one that already ends in a slash.
    EXPECT_EQ(JoinPath("", "x"), "x");
    EXPECT_EQ(JoinPath("FLPN/", "x"), "FLPN/x");
}

// What counts is the part before the first dot, without trailing spaces and in either letter case:
// "COM1 .VRT" and "CON.A.B" are devices. Superscript digits count as digits, here as the
// Windows-1252 byte B9 and as the UTF-8 pair C2 B2.
TEST(Files, DeviceNamesAreNoFileNames) {
    for (const char* device :
         {"CON",     "PRN",      "AUX",         "NUL",         "COM1",       "COM9",    "COM0",
          "LPT1",    "LPT9",     "con",         "Nul",         "lpt3",       "CON.TXT", "NUL.",
          "NUL.VRT", "COM1.VRT", "AUX.VRT",     "aux.txt",     "CON.A.B",    "PRN...",  "COM1 .VRT",
          "NUL  ",   "CONIN$",   "conout$.txt", "COM\xB9.VRT", "LPT\xC2\xB2"}) {
        EXPECT_TRUE(IsDeviceName(device)) << device;
        EXPECT_FALSE(IsPlainFileName(device)) << device;
    }
    // Near misses that must stay usable: COM10 has two digits, LPT has none, and in KSEA.CON the
    // device name stands after the dot.
    for (const char* name : {"CONSOLE.VRT", "COM10.VRT", "LPT.VRT", "COM", "ACON.VRT", "NULL",
                             "KSEA.CON", "X.NUL", "COMA.TXT", "AUX1.VRT", ".CON", "KPDX.VRT"}) {
        EXPECT_FALSE(IsDeviceName(name)) << name;
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    }
}

TEST(Files, ReplacingWriteEndsLinesWithCrLfAndKeepsNoTempFile) {
    TempDir dir;
    std::string path = dir / "X.VRT";
    ASSERT_TRUE(WriteTextFileReplacing(path, {"AIR", "", "DEP"}));
    EXPECT_EQ(ReadFile(path), "AIR\r\n\r\nDEP\r\n");
    ASSERT_TRUE(WriteTextFileReplacing(path, {"NEW"}));
    EXPECT_EQ(ReadFile(path), "NEW\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));
    // A missing directory makes the write fail; it is not created on the way.
    EXPECT_FALSE(WriteTextFileReplacing(dir / "missing" + "/X.VRT", {"A"}));
}

TEST(Files, AFailedReplacingWriteKeepsTheOldFile) {
    TempDir dir;
    // The target cannot be replaced (it is a directory): the new file is not left behind.
    std::string target = dir.Dir("D.VRT");
    EXPECT_FALSE(WriteTextFileReplacing(target, {"NEW"}));
    EXPECT_FALSE(FileExists(target + ".new"));
}

TEST(Files, AReplacingWriteLeavesWhatHasTheNameOfItsNewFileAlone) {
    TempDir dir;
    std::string path = dir / "X.VRT";
    WriteFile(path, "OLD\r\n");
    WriteFile(path + ".new", "SOMEONE ELSE'S\r\n");
    // The second candidate name is taken by a directory, so the write has to step past an entry of
    // another kind as well as past a file.
    std::filesystem::create_directory(path + ".new1");
    ASSERT_TRUE(WriteTextFileReplacing(path, {"NEW"}));
    EXPECT_EQ(ReadFile(path), "NEW\r\n");
    EXPECT_EQ(ReadFile(path + ".new"), "SOMEONE ELSE'S\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".new1"));
    // Three entries also prove that the new file, whatever name it got, is gone.
    EXPECT_EQ(FindFiles(dir / "X.VRT*").size(), 3u);  // X.VRT, X.VRT.new, X.VRT.new1
}

TEST(Files, AReadOnlyTargetIsNotReplaced) {
    TempDir dir;
    std::string path = dir / "X.VRT";
    WriteFile(path, "OLD\r\n");
    namespace fs = std::filesystem;
    // On POSIX a rename over a file needs write permission for the directory, not for the file.
    // Without a check of its own the write would therefore replace a read-only target.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(WriteTextFileReplacing(path, {"NEW"}));
    EXPECT_FALSE(WriteFileReplacing(path, "NEW"));
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(path), "OLD\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));
    ASSERT_TRUE(WriteFileReplacing(path, "NEW"));  // writable again
    EXPECT_EQ(ReadFile(path), "NEW");
}

#ifndef _WIN32
TEST(Files, AReplacingWriteNeverFollowsALinkPlantedAtItsNewFile) {
    TempDir dir;
    std::string outside = dir.Dir("outside") + "/victim";
    WriteFile(outside, "KEEP\n");
    std::string flpn = dir.Dir("FLPN");
    std::string path = flpn + "/KSEAKPDX.VRT";
    // Opening this name in the ordinary way would follow the link and overwrite the file outside;
    // the dangling link next to it would create one there. Both names must count as taken.
    std::filesystem::create_symlink(outside, path + ".new");
    std::filesystem::create_symlink(dir / "outside/missing", path + ".new1");  // a dangling one
    ASSERT_TRUE(WriteTextFileReplacing(path, {"PLAN"}));
    EXPECT_EQ(ReadFile(path), "PLAN\r\n");
    // If a link itself had been moved into place, the content would look right but the path would
    // lead outside.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(outside), "KEEP\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "outside/missing"));
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".new"));
}

// A file with write permission for others but not for its owner: only a process that is not
// root is refused by the system itself, and then the write must be refused too.
TEST(Files, ATargetThisUserMayNotWriteIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    TempDir dir;
    std::string path = dir / "Volmira.ini";
    WriteFile(path, "OLD");
    namespace fs = std::filesystem;
    // Mode 0406: the system judges the owner by the owner's bits alone, so the write bit for
    // others does not help. A check for just any write bit would wrongly let this write through.
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_write | fs::perms::others_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(WriteFileReplacing(path, "NEW"));
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(path), "OLD");
}
#endif

#ifndef _WIN32
// A write that fails half way, as on a full disk: the file size limit stops it after 100 bytes.
TEST(Files, AWriteThatFailsHalfWayKeepsTheOldFile) {
    TempDir dir;
    std::string path = dir / "X.VRT";
    WriteFile(path, "OLD\r\n");
    // Each line is 73 characters plus CR LF, 75 bytes, so the 50 lines need 3750 bytes and cannot
    // fit under the limit.
    std::vector<std::string> lines(50, std::string(73, 'W'));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write call returns an error,
    // which is the case under test.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit unchanged, a process without privileges
    // can raise it again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteTextFileReplacing(path, lines);
    // The limit holds for all files the process writes, so it is lifted before the checks, which
    // may write output of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "OLD\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));
}
#endif

#ifndef _WIN32
// A FIFO without a writer makes an ordinary open for reading wait for ever. The alarm ends a
// test that waits (SIGALRM ends the process) instead of hanging the run.
struct NoWaiting {
    // A process has a single alarm, and a second guard would replace the time of the first.
    // Declare one guard, ahead of whatever might wait.
    NoWaiting() { alarm(30); }
    // Cancels the alarm, which would otherwise end the process during a later test.
    ~NoWaiting() { alarm(0); }
};

TEST(TextLineReader, AFifoIsNeverOpenedNorWaitedOn) {
    NoWaiting guard;
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "PIPE.VRT").c_str(), 0644), 0);
    // The link shows that the kind of file is judged at the link's target, not at the link itself.
    std::filesystem::create_symlink(dir / "PIPE.VRT", dir / "LINK.VRT");
    TextLineReader reader;
    EXPECT_FALSE(reader.Open(dir / "PIPE.VRT"));
    EXPECT_FALSE(reader.Open(dir / "LINK.VRT"));
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadTextLines(dir / "PIPE.VRT", lines));
}

TEST(Files, WholeFilesAndListsAreOfRegularFilesOnly) {
    NoWaiting guard;
    TempDir dir;
    WriteFile(dir / "PLAN.VRT", "AIR\r\n");
    std::filesystem::create_symlink(dir / "PLAN.VRT", dir / "LINK.VRT");
    ASSERT_EQ(mkfifo((dir / "PIPE.VRT").c_str(), 0644), 0);
    dir.Dir("DIR.VRT");
    // Starts filled so that the next check can show that an unreadable file empties it.
    std::string content = "stale";
    EXPECT_EQ(ReadWholeFile(dir / "PIPE.VRT", content), WholeFile::Unreadable);
    EXPECT_EQ(content, "");
    // Something that exists but is no regular file is Unreadable; Missing is kept for a name that
    // is not there.
    EXPECT_EQ(ReadWholeFile(dir / "DIR.VRT", content), WholeFile::Unreadable);
    EXPECT_EQ(ReadWholeFile(dir / "MISSING.VRT", content), WholeFile::Missing);
    EXPECT_EQ(ReadWholeFile(dir / "LINK.VRT", content), WholeFile::Read);
    EXPECT_EQ(content, "AIR\r\n");

    std::vector<std::string> names = FindRegularFiles(JoinPath(dir.Path(), "*.vrt"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LINK.VRT", "PLAN.VRT"}));
    // The four are PLAN.VRT, LINK.VRT, PIPE.VRT and DIR.VRT; the regular-file list above drops the
    // last two.
    EXPECT_EQ(FindFiles(JoinPath(dir.Path(), "*.vrt")).size(), 4u);  // the search sees them all
    EXPECT_TRUE(IsRegularFile(dir / "LINK.VRT"));
    EXPECT_FALSE(IsRegularFile(dir / "PIPE.VRT"));
    EXPECT_FALSE(IsRegularFile(dir / "DIR.VRT"));
}

// The new file takes the old one's permission bits, whatever the process's umask would give.
TEST(Files, AReplacedFileKeepsItsPermissionBits) {
    TempDir dir;
    // A fixed umask makes a loss visible: a file created with 0660 would end up as 0640 unless the
    // bits were set afterwards.
    const mode_t previous = umask(022);
    // 0200 may be written but not read by its owner, so for a user other than root the replacement
    // must work without reading the old file.
    for (mode_t mode : {0600, 0640, 0660, 0664, 0666, 0604, 0200}) {
        SCOPED_TRACE(mode);
        std::string path = dir / "Volmira.ini";
        WriteFile(path, "OLD");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(WriteFileReplacing(path, "NEW"));
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        // Makes the 0200 file readable for the check below.
        chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadFile(path), "NEW");
        std::filesystem::remove(path);
    }
    // A file made anew takes what the umask leaves of 0666.
    std::string fresh = dir / "NEW.VRT";
    ASSERT_TRUE(WriteFileReplacing(fresh, "NEW"));
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // 0666 without the bits of 022 is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    umask(previous);
}
#else
TEST(Files, AReplacedFileKeepsItsHiddenAttribute) {
    TempDir dir;
    std::string path = dir / "Volmira.ini";
    WriteFile(path, "OLD");
    // The attribute belongs to the old file, so a new file put in its place has it only if the
    // write carries it over.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(WriteFileReplacing(path, "NEW"));
    EXPECT_EQ(ReadFile(path), "NEW");
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Only the hidden bit is compared, as the system may set others, such as archive, by itself.
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}
#endif

}  // namespace
