/*
 * Checks the batch protocol of FS6IPC_Client against a window inside a HeadlessSystem, with no
 * running simulator. A client opens shared memory under a numbered name and queues read and write
 * records in it; Process sends the batch, ended by a zero word, as one message and then walks the
 * records to copy read data out. Peer sits on the receiving side: it finds the memory through the
 * atom in the message, copies it before altering anything, and replies as the test asks. Tests can
 * thus compare the bytes sent and also see how the client treats the bytes that come back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "navdata/format.h"
#include "simlink/byte_order.h"
#include "simlink/fs6ipc_client.h"
#include "simlink/headless/headless_system.h"

using namespace volmira;

namespace {

// Shifts the bytes out one by one, so the expected batch does not depend on the byte order of the
// host: 0x0580 becomes 80 05 00 00.
std::vector<uint8_t> Le(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

// The destination field of a read record is 4 bytes wide, so on a 64-bit build only the lower half
// of the pointer appears there.
uint32_t Low32(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// A simulator window that keeps a copy of each batch as it arrived and may then change the
// view as a simulator (or a broken one) would.
struct Peer {
    // The window callback captures this, so a Peer has to stay at one address for as long as the
    // window can receive messages.
    explicit Peer(HeadlessSystem& s) : system(s) {
        window =
            s.CreateTopLevelWindow("FS98MAIN", "peer", [this](uint32_t m, uintptr_t w, intptr_t l) {
                message = m;
                wParam = w;
                lParam = l;
                // The atom in wParam carries the name of the shared memory, which is how the
                // receiver finds the batch without a handle to it.
                const std::string name = system.AtomName(static_cast<uint16_t>(w));
                auto view = system.OpenSharedMemory(name);
                // With no view there is nothing to copy; the reply is then an answer of 0, which
                // Process reports as a failure.
                if (!view) return HeadlessSystem::Reply{true, 0};
                // The copy has to come before change runs, or batch would hold the altered bytes
                // and not those the client sent.
                batch.assign(view->data, view->data + view->size);
                if (change) change(view->data, view->size);
                return HeadlessSystem::Reply{answered, answer};
            });
    }
    HeadlessSystem& system;
    WindowHandle window = 0;
    std::vector<uint8_t> batch;
    std::function<void(uint8_t*, uint32_t)> change;
    // When false the send counts as unanswered, although the handler has run and change has
    // already altered the view.
    bool answered = true;
    uintptr_t answer = 1;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    // Starts at -1 so that a check for 0 cannot pass unless a message has arrived.
    intptr_t lParam = -1;
};

// Members are destroyed in reverse order, so the client and the peer go before the system they
// refer to.
class ClientTest : public ::testing::Test {
  protected:
    HeadlessSystem system;
    Peer peer{system};
    FS6IPC_Client client{&system};

    // A failed ASSERT_TRUE returns from this helper only, so the calling test records the failure
    // and runs on.
    void OpenClient(uint32_t size = 65536) {
        ASSERT_TRUE(client.Open(peer.window, size, 700));
        client.MarkLockCreated();
    }
    // A message must have arrived and n must not exceed the size of the view; the copy spans the
    // whole view, including what lies behind the end mark.
    std::vector<uint8_t> Sent(size_t n) const {
        return std::vector<uint8_t>(peer.batch.begin(), peer.batch.begin() + n);
    }
};

// A read record is 16 bytes (1, offset, size, destination) plus its data area, a write record 12
// bytes (2, offset, size) plus its data. The three records start at 0, 20 and 36, which makes 52
// bytes; BatchLength leaves out the end mark.
TEST_F(ClientTest, BatchBytesAreReadRecordsWriteRecordsAndTheEndMark) {
    OpenClient();
    uint8_t heading[4] = {9, 9, 9, 9};
    uint8_t nothing[1] = {7};
    const uint8_t source[4] = {0x11, 0x22, 0x33, 0x44};
    ASSERT_TRUE(client.BeginRequests());
    ASSERT_TRUE(client.QueueRead(0x0580, 4, heading));
    ASSERT_TRUE(client.QueueWrite(0x07CC, 4, source));
    ASSERT_TRUE(client.QueueRead(0x0234, 0, nothing));
    EXPECT_EQ(client.BatchLength(), 20u + 16u + 16u);
    // Byte 16 is the data area of the first read, directly behind its four header words.
    peer.change = [](uint8_t* v, uint32_t) { std::memset(v + 16, 0xAB, 4); };
    ASSERT_TRUE(client.Process());

    std::vector<uint8_t> want = Le({1, 0x0580, 4, Low32(heading), 0});  // data area still 0
    const std::vector<uint8_t> write = Le({2, 0x07CC, 4});
    want.insert(want.end(), write.begin(), write.end());
    want.insert(want.end(), source, source + 4);
    const std::vector<uint8_t> empty = Le({1, 0x0234, 0, Low32(nothing), 0});
    want.insert(want.end(), empty.begin(), empty.end());
    EXPECT_EQ(Sent(want.size()), want);
    // The message: the registered "FsasmLib:IPC", the atom, 0.
    EXPECT_EQ(peer.message, system.RegisterMessage("FsasmLib:IPC"));
    EXPECT_EQ(peer.wParam, client.Atom());
    EXPECT_EQ(peer.lParam, 0);
    EXPECT_EQ(system.LastTimeoutMs(), 700u);
    // The read of size 0 delivers nothing; the other gets what the simulator put there.
    EXPECT_EQ(nothing[0], 7);
    EXPECT_EQ(GetLe32(heading), 0xABABABABu);
}

TEST_F(ClientTest, AnEmptyBatchIsTheEndMarkAndStillOneMessage) {
    OpenClient();
    peer.batch.clear();
    ASSERT_TRUE(client.BeginRequests());
    ASSERT_TRUE(client.Process());
    EXPECT_EQ(system.MessagesSent(), 1);
    EXPECT_EQ(Sent(4), Le({0}));
    // A new batch starts at the first byte again.
    uint32_t v = 0;
    // If the position were not reset, this record would not begin at 0. Its offset word is
    // expected at 4 and the end mark at 16 + 4 = 20.
    client.BeginRequests();
    client.QueueRead(0x10, 4, &v);
    client.Process();
    EXPECT_EQ(GetLe32(peer.batch.data() + 4), 0x10u);
    EXPECT_EQ(GetLe32(peer.batch.data() + 20), 0u);
}

// Answer 1 alone means success, but data are copied out whenever an answer came. In the row
// without an answer the handler has still put 1234 in the view, so the 55 that remains shows the
// client did not take it.
TEST_F(ClientTest, TheAnswerDecidesTheResultButReadDataComeAnyway) {
    OpenClient();
    peer.change = [](uint8_t* v, uint32_t) { PutLe32(v + 16, 1234); };
    struct Row {
        const char* name;
        bool answered;
        uintptr_t answer;
        bool result;
        uint32_t delivered;
    } rows[] = {
        {"answer 1", true, 1, true, 1234},
        {"answer 0", true, 0, false, 1234},
        {"answer 2", true, 2, false, 1234},
        {"no answer within the time-out", false, 1, false, 55},
    };
    for (const Row& r : rows) {
        peer.answered = r.answered;
        peer.answer = r.answer;
        uint32_t value = 55;
        client.BeginRequests();
        client.QueueRead(0x0580, 4, &value);
        EXPECT_EQ(client.Process(), r.result) << r.name;
        EXPECT_EQ(value, r.delivered) << r.name;
    }
    // The window gone.
    system.DestroyWindow(peer.window);
    uint32_t value = 55;
    client.BeginRequests();
    client.QueueRead(0x0580, 4, &value);
    EXPECT_FALSE(client.Process());
    EXPECT_EQ(value, 55u);
}

// The counter is shared by the clients of the process and holds the number the next Open will
// take. The process id must be set before Open, because the name is built there; both parts are in
// upper-case hexadecimal.
TEST_F(ClientTest, NameHoldsProcessIdAndSharedInstanceNumber) {
    system.processId = 0x1A2C;
    const uint32_t first = FS6IPC_Client::InstanceCounter();
    FS6IPC_Client a(&system), b(&system);
    ASSERT_TRUE(a.Open(peer.window, 4096, 500));
    ASSERT_TRUE(b.Open(peer.window, 4096, 500));
    EXPECT_EQ(a.InstanceNumber(), first);
    EXPECT_EQ(b.InstanceNumber(), first + 1);
    EXPECT_EQ(system.AtomName(a.Atom()), Format("FsasmLib:IPC:1A2C:%X", first));
    EXPECT_TRUE(system.SharedMemoryExists(Format("FsasmLib:IPC:1A2C:%X", first + 1)));
    // Open of an open client changes nothing and takes no number.
    EXPECT_FALSE(a.Open(peer.window, 4096, 500));
    EXPECT_EQ(FS6IPC_Client::InstanceCounter(), first + 2);
    a.Close();
    EXPECT_FALSE(system.SharedMemoryExists(Format("FsasmLib:IPC:1A2C:%X", first)));
    EXPECT_EQ(system.AtomName(a.Atom()), "");
}

// Each row makes a different step of Open fail. Whatever the step, the number is used up, no atom
// is left behind and later calls return false without sending a message.
TEST_F(ClientTest, FailedOpensLeaveTheClientClosedAndStillCount) {
    struct Row {
        const char* name;
        std::function<void(HeadlessSystem&, uint32_t instance)> arrange;
    } rows[] = {
        {"message not registered",
         [](HeadlessSystem& s, uint32_t) { s.fail.registerMessage = true; }},
        {"atom not added", [](HeadlessSystem& s, uint32_t) { s.fail.addAtom = true; }},
        {"shared memory not created",
         [](HeadlessSystem& s, uint32_t) { s.fail.createSharedMemory = true; }},
        {"shared memory of that name exists",
         [](HeadlessSystem& s, uint32_t instance) {
             // Occupies the very name the coming Open will build, since instance is the counter
             // value read just before it.
             bool existed;
             s.CreateSharedMemory(Format("FsasmLib:IPC:%X:%X", s.processId, instance), 64, existed);
         }},
        {"view not mapped", [](HeadlessSystem& s, uint32_t) { s.fail.mapView = true; }},
    };
    for (const Row& r : rows) {
        HeadlessSystem s;
        FS6IPC_Client c(&s);
        const uint32_t before = FS6IPC_Client::InstanceCounter();
        r.arrange(s, before);
        // No window was created in this system, yet the second Open below succeeds with the same
        // handle, so a live window is not a condition for opening.
        EXPECT_FALSE(c.Open(1, 65536, 500)) << r.name;
        // The lock mark must not by itself make a client count as open.
        c.MarkLockCreated();
        EXPECT_FALSE(c.IsOpen()) << r.name;
        EXPECT_EQ(FS6IPC_Client::InstanceCounter(), before + 1) << r.name;
        EXPECT_EQ(s.AtomCount(), 0) << r.name;
        EXPECT_FALSE(c.BeginRequests()) << r.name;
        uint32_t v = 0;
        EXPECT_FALSE(c.QueueRead(0, 4, &v)) << r.name;
        EXPECT_FALSE(c.QueueWrite(0, 4, &v)) << r.name;
        EXPECT_FALSE(c.Process()) << r.name;
        EXPECT_EQ(s.MessagesSent(), 0) << r.name;
        // Once the fault is gone the same client opens, under the next number.
        s.fail = {};
        // In the row with the occupied name the obstacle is still there; the client gets past it
        // because the next number gives another name.
        EXPECT_TRUE(c.Open(1, 65536, 500)) << r.name;
        EXPECT_EQ(c.InstanceNumber(), before + 1) << r.name;
    }
}

TEST_F(ClientTest, RecordsThatWouldNotFitAreRefused) {
    OpenClient(64);
    uint8_t buffer[64] = {};
    // 16 + 44 + the 4-byte end mark fill the 64 bytes exactly.
    EXPECT_FALSE(client.QueueRead(0, 45, buffer));
    // Fits only if the refused 45-byte read left the batch length as it was.
    EXPECT_TRUE(client.QueueRead(0, 44, buffer));
    // Just the 4 bytes for the end mark are left, while even an empty read needs 16 more and an
    // empty write 12.
    EXPECT_FALSE(client.QueueRead(0, 0, buffer));
    EXPECT_FALSE(client.QueueWrite(0, 0, buffer));
    EXPECT_EQ(client.BatchLength(), 60u);
    EXPECT_TRUE(client.Process());
    client.BeginRequests();
    // In 32 bits 12 + 0xFFFFFFF8 wraps to 4 and would seem to fit. The refusal has to come before
    // any copying, as buffer holds only 64 bytes.
    EXPECT_FALSE(client.QueueWrite(0, 0xFFFFFFF8u, buffer));  // no wrap-around of the sum
    // 12 + 48 + 4 is again exactly 64.
    EXPECT_TRUE(client.QueueWrite(0, 48, buffer));
    EXPECT_TRUE(client.Process());
}

// A simulator that changes what it should leave alone: the walk stays in the view, delivers
// only to the queued destinations and only as many bytes as were queued.
TEST_F(ClientTest, TheWalkTrustsNothingTheOtherSideWrote) {
    // The queued reads take bytes 0 to 19 and 20 to 39, with the end mark at 40. In the rows, 8
    // and 12 are therefore the size and destination of the first record, and 20 is the type of the
    // second.
    OpenClient(256);
    struct Row {
        const char* name;
        std::function<void(uint8_t*, uint32_t)> change;
        bool result;
        bool firstDelivered, secondDelivered;
    } rows[] = {
        {"destination field changed", [](uint8_t* v, uint32_t) { PutLe32(v + 12, 0xDEADBEEF); },
         true, true, true},
        {"size beyond the view", [](uint8_t* v, uint32_t) { PutLe32(v + 8, 0xFFFFFFF0u); }, false,
         false, false},
        {"size grown within the view", [](uint8_t* v, uint32_t) { PutLe32(v + 8, 8); }, false,
         false, false},
        {"second record unknown", [](uint8_t* v, uint32_t) { PutLe32(v + 20, 7); }, false, true,
         false},
        {"end mark before the second read", [](uint8_t* v, uint32_t) { PutLe32(v + 20, 0); }, false,
         true, false},
        {"end mark replaced by a read to the end of the view",
         [](uint8_t* v, uint32_t n) {
             // A read of 256 - 40 - 16 = 200 bytes ends exactly at the end of the view, so no word
             // is left for an end mark, and no such read was queued.
             PutLe32(v + 40, 1);
             PutLe32(v + 48, n - 40 - 16);
         },
         false, true, true},
        {"end mark removed, no end in the view",
         [](uint8_t* v, uint32_t n) {
             // Eighteen empty writes of 12 bytes fill bytes 40 to 255 without a gap, so the walk
             // has to stop at the end of the view by itself.
             for (uint32_t p = 40; p + 12 <= n; p += 12) {
                 PutLe32(v + p, 2);
                 PutLe32(v + p + 8, 0);
             }
         },
         false, true, true},
    };
    for (const Row& r : rows) {
        // The second word lies behind the 4 queued bytes and would be overwritten if the copy used
        // the grown size of 8.
        uint32_t first[2] = {1, 0xCCCCCCCC}, second = 2;
        peer.change = [&](uint8_t* v, uint32_t n) {
            PutLe32(v + 16, 100);
            PutLe32(v + 36, 200);
            r.change(v, n);
        };
        client.BeginRequests();
        client.QueueRead(0x10, 4, first);
        client.QueueRead(0x20, 4, &second);
        // Records ahead of the damaged one are still delivered, so a false result does not mean
        // that the destinations are untouched.
        EXPECT_EQ(client.Process(), r.result) << r.name;
        EXPECT_EQ(first[0], r.firstDelivered ? 100u : 1u) << r.name;
        EXPECT_EQ(first[1], 0xCCCCCCCCu) << r.name;  // never more than queued
        EXPECT_EQ(second, r.secondDelivered ? 200u : 2u) << r.name;
    }
}

TEST_F(ClientTest, CloseReleasesEverythingAndLaterCallsDoNothing) {
    OpenClient();
    // The name must be fetched before Close, which removes the atom it is looked up by.
    const std::string name = system.AtomName(client.Atom());
    client.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_FALSE(system.SharedMemoryExists(name));
    EXPECT_EQ(system.AtomCount(), 0);
    EXPECT_FALSE(client.LockCreated());
    EXPECT_FALSE(client.BeginRequests());
    EXPECT_FALSE(client.Process());
    // Reopened, it takes a new instance number.
    const uint32_t next = FS6IPC_Client::InstanceCounter();
    ASSERT_TRUE(client.Open(peer.window, 1024, 500));
    EXPECT_EQ(client.InstanceNumber(), next);
}

}  // namespace
