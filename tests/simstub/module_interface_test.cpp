// The stand-in's side of the FS2000 module interface: the module variables its function table
// serves, the import list it completes, and the wind words that only a module writes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "simlink/byte_order.h"
#include "simstub/module_interface.h"
#include "simstub/sim_stub.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

using Record = std::array<uint8_t, kModuleVariableSize>;

Record RecordOf(uint32_t token) {
    Record r{};
    PutLe32(r.data() + kVariableToken, token);
    return r;
}

double ValueOf(const Record& r) {
    double v;
    std::memcpy(&v, r.data() + kVariableValue, sizeof v);
    return v;
}

SimStub Fs2000(const std::string& set) {
    SimStub s(StubVersion::FS2000);
    std::string reply;
    EXPECT_TRUE(s.Command(set, reply)) << reply;
    return s;
}

TEST(ModuleInterface, InitialisedVariablesAreLookedUp) {
    const SimStub s = Fs2000("set alt=5000 magvar=-4 wind=266.5/12.9 timefactor=0");
    Record speed = RecordOf(343), direction = RecordOf(344);
    EXPECT_TRUE(InitialiseModuleVariable(speed.data()));
    EXPECT_TRUE(InitialiseModuleVariable(direction.data()));
    ASSERT_TRUE(LookUpModuleVariable(s, speed.data()));
    ASSERT_TRUE(LookUpModuleVariable(s, direction.data()));
    EXPECT_DOUBLE_EQ(ValueOf(speed), 12.9);
    EXPECT_DOUBLE_EQ(ValueOf(direction), 270.5) << "magnetic: true 266.5 with 4 degrees west";
    EXPECT_EQ(GetLe32(speed.data() + kVariableToken), 343u) << "the token stays";
}

TEST(ModuleInterface, UnknownOrUninitialisedRecordsGetNothing) {
    const SimStub s = Fs2000("set wind=90/20");
    Record unknown = RecordOf(345);
    PutLe32(unknown.data() + kVariableHandle, 0xDEAD);
    EXPECT_FALSE(InitialiseModuleVariable(unknown.data()));
    EXPECT_EQ(GetLe32(unknown.data() + kVariableHandle), 0u);
    EXPECT_FALSE(LookUpModuleVariable(s, unknown.data()));

    Record never = RecordOf(343);
    EXPECT_FALSE(LookUpModuleVariable(s, never.data())) << "not initialised";
    EXPECT_EQ(ValueOf(never), 0.0);

    // A record initialised for one token and then given another is not served.
    Record changed = RecordOf(343);
    ASSERT_TRUE(InitialiseModuleVariable(changed.data()));
    PutLe32(changed.data() + kVariableToken, 344);
    EXPECT_FALSE(LookUpModuleVariable(s, changed.data()));
    EXPECT_EQ(ValueOf(changed), 0.0);
}

TEST(ModuleInterface, ImportListIsCompleted) {
    // volbridge's list: function table, global data block, end.
    uint32_t list[6] = {15, 0, 2, 0, 0, 0};
    EXPECT_EQ(FillModuleImports(reinterpret_cast<uint8_t*>(list), sizeof list, 0x1234, 0x5678), 2);
    EXPECT_EQ(list[1], 0x1234u);
    EXPECT_EQ(list[3], 0x5678u);
    EXPECT_EQ(list[5], 0u);

    // Identifiers the stand-in does not offer keep their address; the end mark ends the list.
    uint32_t other[8] = {7, 0xAAAA, 2, 0, 0, 0, 15, 0};
    EXPECT_EQ(FillModuleImports(reinterpret_cast<uint8_t*>(other), sizeof other, 1, 2), 1);
    EXPECT_EQ(other[1], 0xAAAAu);
    EXPECT_EQ(other[3], 2u);
    EXPECT_EQ(other[7], 0u) << "after the end mark";

    // A list without its end stops at the bytes there are.
    uint32_t open[4] = {2, 0, 15, 0};
    EXPECT_EQ(FillModuleImports(reinterpret_cast<uint8_t*>(open), 12, 1, 2), 1);
    EXPECT_EQ(open[3], 0u);
}

// On FS2000 the wind words belong to the module: the stand-in itself never writes them.
TEST(ModuleInterface, Fs2000WindWordsAreTheModulesAlone) {
    SimStub s = Fs2000("set wind=270/25 alt=3000 tas=200");
    const uint8_t module[4] = {12, 0, 0x5B, 0xC0};  // as volbridge writes 12 kt, 49243
    std::memcpy(s.Block() + 0x0E80, module, 4);
    s.Step(5);
    std::string reply;
    ASSERT_TRUE(s.Command("set wind=90/40 surface=10/5/1000 hdg=180", reply)) << reply;
    s.Publish();
    EXPECT_EQ(std::memcmp(s.Block() + 0x0E80, module, 4), 0);
}

}  // namespace
