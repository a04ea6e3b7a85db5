/*
 * Builds request batches byte by byte and runs them through ServeBatch, first on a bare 64 KB
 * block and then through SimStub::Serve, to pin down the record layout and the bounds checks.
 * Batch appends records in order, and the end mark is added by hand with Word(0), so a test can
 * also leave it out or cut a record short. Reads are answered in place in the batch's own bytes,
 * which are then inspected at computed positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simlink/byte_order.h"
#include "simstub/fs6ipc_service.h"
#include "simstub/sim_stub.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

// A batch built field by field, whatever its sense.
struct Batch {
    std::vector<uint8_t> bytes;
    Batch& Word(uint32_t v) {
        bytes.resize(bytes.size() + 4);
        PutLe32(bytes.data() + bytes.size() - 4, v);
        return *this;
    }
    Batch& Bytes(std::vector<uint8_t> b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // A read is a 16-byte header followed by n bytes for the answer. The 0xEE filler differs from
    // the values expected back, so an area left unfilled shows.
    Batch& Read(uint32_t offset, uint32_t n) {
        return Word(1).Word(offset).Word(n).Word(0).Bytes(std::vector<uint8_t>(n, 0xEE));
    }
    // A write header has only 12 bytes: no fourth word comes before the data.
    Batch& Write(uint32_t offset, std::vector<uint8_t> b) {
        return Word(2).Word(offset).Word(static_cast<uint32_t>(b.size())).Bytes(b);
    }
};

TEST(Service, CarriesOutReadsAndWritesInOrder) {
    std::vector<uint8_t> block(0x10000, 0);
    block[0x100] = 0x42;
    Batch b;
    // The first record takes 16 + 2 bytes and the write 12 + 3, so the second read's data starts
    // at 18 + 15 + 16 = 49 and shows the three bytes just written. The last read ends exactly at
    // 0x10000, the largest end that is still accepted.
    b.Read(0x100, 2).Write(0x100, {1, 2, 3}).Read(0x100, 4).Read(0x0FFFC, 4).Word(0);
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    const BatchResult r = ServeBatch(block.data(), block.size(), b.bytes.data(), b.bytes.size(),
                                     [&](uint32_t o, const uint8_t*, uint32_t n) {
                                         writes.push_back({o, n});
                                     });
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(b.bytes[16], 0x42);
    EXPECT_EQ(b.bytes[17], 0);
    EXPECT_EQ(GetLe32(b.bytes.data() + 18 + 15 + 16), 0x00030201u);
    EXPECT_EQ(writes, (std::vector<std::pair<uint32_t, uint32_t>>{{0x100, 3}}));
}

TEST(Service, ABadRecordEndsTheWalkAndNothingOutsideIsTouched) {
    struct Row {
        const char* name;
        Batch batch;
        int records;
    };
    std::vector<Row> rows;
    rows.push_back({"unknown identifier", Batch().Read(0, 4).Word(3).Word(0), 1});
    rows.push_back({"read past the end of the block", Batch().Read(0xFFFE, 4).Word(0), 0});
    rows.push_back({"offset far beyond the block", Batch().Write(0x7FFFFFFF, {1}).Word(0), 0});
    // In 32 bits 0xFFFFFFF0 + 0x20 gives 0x10, which would look like a place inside the block.
    rows.push_back({"offset + size wraps around",
                    Batch().Word(1).Word(0xFFFFFFF0).Word(0x20).Word(0).Word(0), 0});
    rows.push_back(
        {"data area past the view", Batch().Word(1).Word(0).Word(64).Word(0).Word(0), 0});
    rows.push_back({"header cut by the view", Batch().Read(0, 0).Word(2).Word(0), 1});
    // Both records are carried out, yet without the zero word the batch does not count as
    // complete.
    rows.push_back({"no end mark", Batch().Read(0, 0).Read(4, 4), 2});
    rows.push_back({"size of 4 GB", Batch().Word(2).Word(0).Word(0xFFFFFFFF).Word(0), 0});
    for (Row& r : rows) {
        // The block and the view sit inside guard bytes that must stay as they are.
        std::vector<uint8_t> block(0x10000 + 64, 0x5A);
        std::vector<uint8_t> view(r.batch.bytes.size() + 64, 0xA5);
        std::memcpy(view.data() + 32, r.batch.bytes.data(), r.batch.bytes.size());
        const BatchResult result =
            ServeBatch(block.data() + 32, 0x10000, view.data() + 32, r.batch.bytes.size());
        EXPECT_FALSE(result.complete) << r.name;
        EXPECT_EQ(result.records, r.records) << r.name;
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(block[i], 0x5A) << r.name;
            EXPECT_EQ(block[block.size() - 1 - i], 0x5A) << r.name;
            EXPECT_EQ(view[i], 0xA5) << r.name;
            EXPECT_EQ(view[view.size() - 1 - i], 0xA5) << r.name;
        }
    }
}

TEST(Service, TheStandInRecordsTheWritesItReceived) {
    SimStub s(StubVersion::FS98);
    s.recordWrites = true;
    Batch b;
    b.Write(0x07CC, {0x00, 0x40, 0, 0})
        .Read(0x0580, 4)
        .Write(0x0350, {0x90, 0x13})
        .Write(0x0300, {})
        .Word(0);
    EXPECT_TRUE(s.Serve(b.bytes.data(), b.bytes.size()).complete);
    EXPECT_EQ(s.WritesText(), "07CC 4 00400000\n0350 2 9013\n0300 0\n");
    // Taking the text empties the record.
    EXPECT_EQ(s.WritesText(), "");
    // Radios and autopilot values keep what was written while the stand-in flies.
    s.Step(10);
    EXPECT_EQ(*s.RawValueOf(Item::Nav1Frequency), 0x1390);
    EXPECT_EQ(*s.RawValueOf(Item::ApHeadingValue), 0x4000);
}

}  // namespace
