#include <gtest/gtest.h>

#include "test_util.h"
#include "volnav/gzip_source.h"

using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

std::string Gunzip(const std::string& compressed) {
    MemorySource in(compressed);
    GzipSource gz(in);
    std::string out;
    uint8_t buf[1000];  // smaller than a line, so reads end in the middle of matches and blocks
    while (size_t n = gz.Read(buf, sizeof buf))
        out.append(reinterpret_cast<char*>(buf), n);
    return out;
}

}  // namespace

TEST(Gzip, InflatesWhatGzipWrote) {
    // Dynamic Huffman blocks (gzip -9 of the sample nav.dat), and two members: a stored block
    // with a file name in the header, then fixed Huffman codes.
    EXPECT_EQ(Gunzip(ReadFile(SourcePath("tests/volnav/fixtures/nav.dat.gz"))),
              ReadFile(SourcePath("data/xplane-pnw/nav.dat")));
    EXPECT_EQ(Gunzip(ReadFile(SourcePath("tests/volnav/fixtures/stored_fixed.gz"))),
              ReadFile(SourcePath("tests/volnav/fixtures/stored_fixed.txt")));
}

TEST(Gzip, DamagedDataIsAnErrorNotGarbage) {
    const std::string good = ReadFile(SourcePath("tests/volnav/fixtures/nav.dat.gz"));
    ASSERT_GT(good.size(), 100u);
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"trailer missing", good.substr(0, good.size() - 8)},
        {"checksum changed", good.substr(0, good.size() - 8) +
                                 std::string(1, good[good.size() - 8] ^ 1) +
                                 good.substr(good.size() - 7)},
        {"length changed", good.substr(0, good.size() - 1) + std::string(1, good.back() ^ 1)},
        {"not gzip", std::string("\x1f\x8c", 2) + good.substr(2)},
        {"bad block type", std::string("\x1f\x8b\x08\0\0\0\0\0\0\xff\x07", 11)},
    };
    for (const Row& r : rows)
        EXPECT_THROW(Gunzip(r.bytes), InputError) << r.name;
    // A flipped bit inside the compressed body: decoding may go on a while, but must not pass.
    std::string flipped = good;
    flipped[good.size() / 3] ^= 0x10;
    EXPECT_THROW(Gunzip(flipped), InputError);
}

TEST(Gzip, MoreThanTheLimitIsAnError) {
    const std::string gz = ReadFile(SourcePath("tests/volnav/fixtures/nav.dat.gz"));
    const size_t plain = ReadFile(SourcePath("data/xplane-pnw/nav.dat")).size();
    for (uint64_t limit : {uint64_t{plain}, uint64_t{plain - 1}}) {
        MemorySource in(gz);
        GzipSource source(in, limit);
        uint8_t buf[4096];
        auto drain = [&] {
            while (source.Read(buf, sizeof buf) > 0) {
            }
        };
        if (limit == plain)
            EXPECT_NO_THROW(drain());
        else
            EXPECT_THROW(drain(), InputError);
    }
}

TEST(Gzip, InputFileTellsCompressedFromPlain) {
    for (const char* rel : {"tests/volnav/fixtures/nav.dat.gz", "data/xplane-pnw/nav.dat"}) {
        InputFile f;
        ASSERT_TRUE(f.Open(SourcePath(rel))) << rel;
        std::string_view line;
        ASSERT_TRUE(f.Lines().Next(line));
        ASSERT_TRUE(f.Lines().Next(line));
        EXPECT_EQ(line.substr(0, 12), "810 Version ") << rel;
        int64_t n = 2;
        while (f.Lines().Next(line))
            ++n;
        EXPECT_EQ(n, 314) << rel;
        EXPECT_EQ(line, "99") << rel;  // the CR of CR LF is not part of the line
        EXPECT_DOUBLE_EQ(f.Progress(), 1.0);
    }
    InputFile missing;
    EXPECT_FALSE(missing.Open(SourcePath("tests/volnav/fixtures/no-such-file")));
}
