/*
 * Turns a version name into an id, and the id into a map of offsets and sizes for the simulator's
 * data block. The layouts are held in two constant tables with one column per version, and the map
 * is built by copying the chosen column into the fields that the rows point to. Nothing is cached,
 * so callers get their own copy. An unknown name leads to None and from there to a map whose
 * entries are all absent.
 */
#include "simlink/sim_data_map.h"

namespace volmira {

// The comparison is exact, letter case included: "fs98" gives None.
SimVersionId ParseSimVersion(const std::string& simVersion) {
    if (simVersion == "FS6") return SimVersionId::FS6;
    if (simVersion == "FS98") return SimVersionId::FS98;
    if (simVersion == "FS2000") return SimVersionId::FS2000;
    return SimVersionId::None;
}

const char* SimVersionName(SimVersionId version) {
    switch (version) {
        case SimVersionId::FS6:
            return "FS6";
        case SimVersionId::FS98:
            return "FS98";
        case SimVersionId::FS2000:
            return "FS2000";
        case SimVersionId::None:
            break;
    }
    // Reached for None and for a value outside the enumeration, so the result is never null.
    return "";
}

namespace {

constexpr SimEntry E(uint32_t offset, uint32_t size) {
    return SimEntry{offset, size};
}

// One value's entries in FS6, FS98 and FS2000 ({}: the version does not offer it).
struct MapRow {
    // A pointer to member ties the row to its field by name, so the order of the rows is free. A
    // field without a row would stay at size 0 and count as absent.
    SimEntry SimDataMap::*field;
    SimEntry fs6, fs98, fs2000;
};

// The same offset can hold different values in different versions: 0x07CC is the heading value in
// FS98 but the altitude hold in FS2000, so a column must not be used for another version. Widths
// differ too: verticalSpeed is absent in FS6, 2 bytes in FS98 and 4 in FS2000. No size exceeds 4,
// the capacity of a RawValue that receives a read.
constexpr MapRow kMap[] = {
    {&SimDataMap::heading, E(0x05C8, 4), E(0x0580, 4), E(0x0580, 4)},
    {&SimDataMap::magneticVariation, E(0x02A0, 2), E(0x02A0, 2), E(0x02A0, 4)},
    {&SimDataMap::altitudeMetres, E(0x05BC, 4), E(0x0574, 4), E(0x0574, 4)},
    {&SimDataMap::altitudeFraction, E(0x05B8, 4), E(0x0570, 4), E(0x0570, 4)},
    {&SimDataMap::trueAirspeed, E(0x02B4, 4), E(0x02B8, 4), E(0x02B8, 4)},
    {&SimDataMap::latitudeHigh, E(0x05AC, 4), E(0x0564, 4), E(0x0564, 4)},
    {&SimDataMap::latitudeLow, E(0x05A8, 4), E(0x0560, 4), E(0x0560, 4)},
    {&SimDataMap::longitudeHigh, E(0x05B4, 4), E(0x056C, 4), E(0x056C, 4)},
    {&SimDataMap::longitudeLow, E(0x05B0, 4), E(0x0568, 4), E(0x0568, 4)},
    {&SimDataMap::verticalSpeed, {}, E(0x0842, 2), E(0x02C8, 4)},
    {&SimDataMap::apHeadingValue, E(0x0908, 4), E(0x07CC, 4), E(0x07C8, 4)},
    {&SimDataMap::apAltitudeHold, E(0x090C, 4), E(0x07D0, 4), E(0x07CC, 4)},
    {&SimDataMap::apAltitudeValue, E(0x0910, 4), E(0x07D4, 4), E(0x07D0, 4)},
    {&SimDataMap::clockHour, E(0x023B, 1), E(0x023B, 1), E(0x023C, 4)},
    {&SimDataMap::clockMinute, E(0x023C, 1), E(0x023C, 1), E(0x0240, 4)},
    {&SimDataMap::clockSecond, E(0x023A, 1), E(0x023A, 1), E(0x023A, 2)},
    // FS2000's surface wind is kept there by the simulator module (volbridge), not by the
    // simulator itself.
    {&SimDataMap::surfaceWindSpeed, E(0x0F3E, 2), E(0x0EF0, 2), E(0x0E80, 2)},
    {&SimDataMap::surfaceWindDirection, E(0x0F40, 2), E(0x0EF2, 2), E(0x0E82, 2)},
    {&SimDataMap::surfaceWindCeiling, E(0x0F3C, 2), E(0x0EEE, 2), {}},
    {&SimDataMap::onGround, {}, E(0x0366, 2), E(0x034E, 2)},
    {&SimDataMap::apMaster, E(0x08F8, 4), E(0x07BC, 4), E(0x07B8, 4)},
    {&SimDataMap::apHeadingHold, E(0x0904, 4), E(0x07C8, 4), E(0x07C4, 4)},
    {&SimDataMap::apSpeedHold, {}, E(0x07DC, 4), E(0x07D8, 4)},
    {&SimDataMap::apSpeedValue, {}, E(0x07E2, 2), E(0x07DC, 4)},
    {&SimDataMap::apMachHold, {}, E(0x07E4, 4), E(0x07E0, 4)},
    {&SimDataMap::apMachValue, {}, E(0x07E8, 4), E(0x07E4, 4)},
    {&SimDataMap::apVsValue, {}, E(0x07F2, 2), E(0x07EC, 4)},
    {&SimDataMap::autothrottleArm, {}, E(0x0810, 4), E(0x080C, 4)},
    {&SimDataMap::apVsHold2000, {}, {}, E(0x07E8, 4)},
    {&SimDataMap::adfFreq, E(0x0356, 2), E(0x034C, 2), E(0x0334, 2)},
    {&SimDataMap::nav1Freq, E(0x035A, 2), E(0x0350, 2), E(0x0338, 2)},
    {&SimDataMap::nav2Freq, E(0x035C, 2), E(0x0352, 2), E(0x033A, 2)},
    {&SimDataMap::navSelect, {}, E(0x0374, 2), E(0x035B, 2)},
    {&SimDataMap::radioSelect, {}, E(0x0388, 2), E(0x0374, 2)},
    {&SimDataMap::nav1Obs, {}, E(0x0C4E, 2), E(0x0C4E, 2)},
    {&SimDataMap::nav2Obs, {}, E(0x0C5E, 2), E(0x0C5E, 2)},
};

// The upper-air wind layers (layer 1 is [0]); FS2000 offers none.
struct WindRow {
    // Used as an unchecked index into windLayer, so it must stay within 0 to 2.
    int layer;
    SimEntry WindLayerEntries::*field;
    SimEntry fs6, fs98, fs2000;
};

// Within a layer the four values lie 2 bytes apart in the order ceiling, base, speed, direction,
// and the next layer starts 12 bytes on. In FS6 the ceilings are therefore at 0x0F18, 0x0F24 and
// 0x0F30.
constexpr WindRow kWindMap[] = {
    {0, &WindLayerEntries::speed, E(0x0F1C, 2), E(0x0ECE, 2), {}},
    {0, &WindLayerEntries::direction, E(0x0F1E, 2), E(0x0ED0, 2), {}},
    {0, &WindLayerEntries::base, E(0x0F1A, 2), E(0x0ECC, 2), {}},
    {0, &WindLayerEntries::ceiling, E(0x0F18, 2), E(0x0ECA, 2), {}},
    {1, &WindLayerEntries::speed, E(0x0F28, 2), E(0x0EDA, 2), {}},
    {1, &WindLayerEntries::direction, E(0x0F2A, 2), E(0x0EDC, 2), {}},
    {1, &WindLayerEntries::base, E(0x0F26, 2), E(0x0ED8, 2), {}},
    {1, &WindLayerEntries::ceiling, E(0x0F24, 2), E(0x0ED6, 2), {}},
    {2, &WindLayerEntries::speed, E(0x0F34, 2), E(0x0EE6, 2), {}},
    {2, &WindLayerEntries::direction, E(0x0F36, 2), E(0x0EE8, 2), {}},
    {2, &WindLayerEntries::base, E(0x0F32, 2), E(0x0EE4, 2), {}},
    {2, &WindLayerEntries::ceiling, E(0x0F30, 2), E(0x0EE2, 2), {}},
};

// Works for both row types because their version columns have the same names. A further version
// needs a column in each and a case here.
template <typename Row>
SimEntry EntryOf(const Row& row, SimVersionId version) {
    switch (version) {
        case SimVersionId::FS6:
            return row.fs6;
        case SimVersionId::FS98:
            return row.fs98;
        case SimVersionId::FS2000:
            return row.fs2000;
        case SimVersionId::None:
            break;
    }
    return SimEntry{};
}

}  // namespace

SimDataMap SimDataMapFor(SimVersionId version) {
    // All entries start with size 0, the state that means absent.
    SimDataMap m;
    // The member access binds tighter than the pointer-to-member operator, so this reads as
    // m.*(row.field). For FS98 the heading row stores offset 0x0580 and size 4 in m.heading.
    for (const MapRow& row : kMap)
        m.*row.field = EntryOf(row, version);
    // The layer picks the array element first, then the pointer picks the field in it. For FS2000
    // this writes empty entries to all three layers.
    for (const WindRow& row : kWindMap)
        m.windLayer[row.layer].*row.field = EntryOf(row, version);
    return m;
}

}  // namespace volmira
