/*
 * Maps each item of simulator data to its byte offset and size in the data block, with one
 * constant table for each version. PlaceOf chooses the table and Find searches it; an item without
 * a row gives nullopt, which tells the caller that this version has no place for it. The other
 * functions name items and sort them into state or selection, frequency or not, signed or
 * unsigned. ItemName and IsStateItem depend on the order of the Item enum, so the position of a
 * new item there matters.
 */
#include "simstub/stub_layout.h"

#include <cstring>

namespace volmira::stub {
namespace {

// One row of a version's table: the item, its offset from the start of the block and its width in
// bytes. The width belongs to the version as much as the offset does: ClockHour is 1 byte at
// 0x023B in FS98 but 4 bytes at 0x023C in FS2000.
struct Entry {
    Item item;
    uint32_t offset;
    uint32_t size;
};

// FS6: the block of the 6.0 simulator.
constexpr Entry kFs6[] = {
    {Item::ClockSecond, 0x023A, 1},
    {Item::ClockHour, 0x023B, 1},
    {Item::ClockMinute, 0x023C, 1},
    {Item::MagneticVariation, 0x02A0, 2},
    {Item::TrueAirspeed, 0x02B4, 4},
    {Item::AdfFrequency, 0x0356, 2},
    {Item::Nav1Frequency, 0x035A, 2},
    {Item::Nav2Frequency, 0x035C, 2},
    {Item::LatitudeLow, 0x05A8, 4},
    {Item::LatitudeHigh, 0x05AC, 4},
    {Item::LongitudeLow, 0x05B0, 4},
    {Item::LongitudeHigh, 0x05B4, 4},
    {Item::AltitudeFraction, 0x05B8, 4},
    {Item::AltitudeMetres, 0x05BC, 4},
    {Item::Heading, 0x05C8, 4},
    {Item::ApMaster, 0x08F8, 4},
    {Item::ApHeadingHold, 0x0904, 4},
    {Item::ApHeadingValue, 0x0908, 4},
    {Item::ApAltitudeHold, 0x090C, 4},
    {Item::ApAltitudeValue, 0x0910, 4},
    {Item::Layer1Ceiling, 0x0F18, 2},
    {Item::Layer1Base, 0x0F1A, 2},
    {Item::Layer1WindSpeed, 0x0F1C, 2},
    {Item::Layer1WindDirection, 0x0F1E, 2},
    {Item::Layer2Ceiling, 0x0F24, 2},
    {Item::Layer2Base, 0x0F26, 2},
    {Item::Layer2WindSpeed, 0x0F28, 2},
    {Item::Layer2WindDirection, 0x0F2A, 2},
    {Item::Layer3Ceiling, 0x0F30, 2},
    {Item::Layer3Base, 0x0F32, 2},
    {Item::Layer3WindSpeed, 0x0F34, 2},
    {Item::Layer3WindDirection, 0x0F36, 2},
    {Item::SurfaceWindCeiling, 0x0F3C, 2},
    {Item::SurfaceWindSpeed, 0x0F3E, 2},
    {Item::SurfaceWindDirection, 0x0F40, 2},
};

// FS98: the block of the 6.1 simulator.
constexpr Entry kFs98[] = {
    {Item::ClockSecond, 0x023A, 1},
    {Item::ClockHour, 0x023B, 1},
    {Item::ClockMinute, 0x023C, 1},
    {Item::MagneticVariation, 0x02A0, 2},
    {Item::TrueAirspeed, 0x02B8, 4},
    {Item::AdfFrequency, 0x034C, 2},
    {Item::Nav1Frequency, 0x0350, 2},
    {Item::Nav2Frequency, 0x0352, 2},
    {Item::OnGround, 0x0366, 2},
    {Item::NavSelector, 0x0374, 2},
    {Item::RadioSelector, 0x0388, 2},
    {Item::LatitudeLow, 0x0560, 4},
    {Item::LatitudeHigh, 0x0564, 4},
    {Item::LongitudeLow, 0x0568, 4},
    {Item::LongitudeHigh, 0x056C, 4},
    {Item::AltitudeFraction, 0x0570, 4},
    {Item::AltitudeMetres, 0x0574, 4},
    {Item::Heading, 0x0580, 4},
    {Item::ApMaster, 0x07BC, 4},
    {Item::ApHeadingHold, 0x07C8, 4},
    {Item::ApHeadingValue, 0x07CC, 4},
    {Item::ApAltitudeHold, 0x07D0, 4},
    {Item::ApAltitudeValue, 0x07D4, 4},
    {Item::ApSpeedHold, 0x07DC, 4},
    {Item::ApSpeedValue, 0x07E2, 2},
    {Item::ApMachHold, 0x07E4, 4},
    {Item::ApMachValue, 0x07E8, 4},
    {Item::ApVsValue, 0x07F2, 2},
    {Item::AutothrottleArm, 0x0810, 4},
    {Item::VerticalSpeed, 0x0842, 2},
    {Item::Nav1Course, 0x0C4E, 2},
    {Item::Nav2Course, 0x0C5E, 2},
    {Item::Layer1Ceiling, 0x0ECA, 2},
    {Item::Layer1Base, 0x0ECC, 2},
    {Item::Layer1WindSpeed, 0x0ECE, 2},
    {Item::Layer1WindDirection, 0x0ED0, 2},
    {Item::Layer2Ceiling, 0x0ED6, 2},
    {Item::Layer2Base, 0x0ED8, 2},
    {Item::Layer2WindSpeed, 0x0EDA, 2},
    {Item::Layer2WindDirection, 0x0EDC, 2},
    {Item::Layer3Ceiling, 0x0EE2, 2},
    {Item::Layer3Base, 0x0EE4, 2},
    {Item::Layer3WindSpeed, 0x0EE6, 2},
    {Item::Layer3WindDirection, 0x0EE8, 2},
    {Item::SurfaceWindCeiling, 0x0EEE, 2},
    {Item::SurfaceWindSpeed, 0x0EF0, 2},
    {Item::SurfaceWindDirection, 0x0EF2, 2},
};

// FS2000: the block of the 7.0 simulator. It has no wind layers of its own; the wind at the
// aircraft reaches 0x0E80 and 0x0E82 only through a simulator module.
constexpr Entry kFs2000[] = {
    {Item::ClockSecond, 0x023A, 2},      {Item::ClockHour, 0x023C, 4},
    {Item::ClockMinute, 0x0240, 4},      {Item::MagneticVariation, 0x02A0, 4},
    {Item::TrueAirspeed, 0x02B8, 4},     {Item::VerticalSpeed, 0x02C8, 4},
    {Item::AdfFrequency, 0x0334, 2},     {Item::Nav1Frequency, 0x0338, 2},
    {Item::Nav2Frequency, 0x033A, 2},    {Item::OnGround, 0x034E, 2},
    {Item::NavSelector, 0x035B, 2},      {Item::RadioSelector, 0x0374, 2},
    {Item::LatitudeLow, 0x0560, 4},      {Item::LatitudeHigh, 0x0564, 4},
    {Item::LongitudeLow, 0x0568, 4},     {Item::LongitudeHigh, 0x056C, 4},
    {Item::AltitudeFraction, 0x0570, 4}, {Item::AltitudeMetres, 0x0574, 4},
    {Item::Heading, 0x0580, 4},          {Item::ApMaster, 0x07B8, 4},
    {Item::ApHeadingHold, 0x07C4, 4},    {Item::ApHeadingValue, 0x07C8, 4},
    {Item::ApAltitudeHold, 0x07CC, 4},   {Item::ApAltitudeValue, 0x07D0, 4},
    {Item::ApSpeedHold, 0x07D8, 4},      {Item::ApSpeedValue, 0x07DC, 4},
    {Item::ApMachHold, 0x07E0, 4},       {Item::ApMachValue, 0x07E4, 4},
    {Item::ApVsHold, 0x07E8, 4},         {Item::ApVsValue, 0x07EC, 4},
    {Item::AutothrottleArm, 0x080C, 4},  {Item::Nav1Course, 0x0C4E, 2},
    {Item::Nav2Course, 0x0C5E, 2},
};

// N is deduced from the array, so tables of different lengths share this search. It compares
// items, not positions: the rows may stand in any order, and a second row for the same item would
// never be reached. OnGround gives {0x0366, 2} from kFs98 and nullopt from kFs6, which has no such
// row.
template <size_t N>
std::optional<Place> Find(const Entry (&table)[N], Item item) {
    for (const Entry& e : table)
        if (e.item == item) return Place{e.offset, e.size};
    return std::nullopt;
}

// Indexed by the numeric value of Item, so the names must stand in exactly the enum's order. Two
// swapped names would still compile, and PrintText would then show values under the wrong labels.
constexpr const char* kNames[] = {
    "heading",
    "magvar",
    "altitudeMetres",
    "altitudeFraction",
    "tas",
    "latitudeHigh",
    "latitudeLow",
    "longitudeHigh",
    "longitudeLow",
    "vs",
    "clockHour",
    "clockMinute",
    "clockSecond",
    "surfaceWindSpeed",
    "surfaceWindDirection",
    "surfaceWindCeiling",
    "layer1WindSpeed",
    "layer1WindDirection",
    "layer1Base",
    "layer1Ceiling",
    "layer2WindSpeed",
    "layer2WindDirection",
    "layer2Base",
    "layer2Ceiling",
    "layer3WindSpeed",
    "layer3WindDirection",
    "layer3Base",
    "layer3Ceiling",
    "onGround",
    "apMaster",
    "apHeadingHold",
    "apHeadingValue",
    "apAltitudeHold",
    "apAltitudeValue",
    "apSpeedHold",
    "apSpeedValue",
    "apMachHold",
    "apMachValue",
    "apVsValue",
    "autothrottleArm",
    "apVsHold2000",
    "adfFreq",
    "nav1Freq",
    "nav2Freq",
    "navSelect",
    "radioSelect",
    "nav1Obs",
    "nav2Obs",
};
// Stops the build when an item is added without a name or a name without an item. It compares only
// the counts, not the order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Item::Count));

}  // namespace

const char* VersionName(StubVersion version) {
    switch (version) {
        case StubVersion::FS6:
            return "FS6";
        case StubVersion::FS98:
            return "FS98";
        case StubVersion::FS2000:
            return "FS2000";
    }
    // Reached only by a value that is none of the three versions; the caller still gets a valid,
    // empty string.
    return "";
}

// Accepts exactly the spellings VersionName returns, so a printed version can be read back. Case
// matters: "fs98" gives nullopt. text must not be null, because strcmp reads it.
std::optional<StubVersion> ParseVersion(const char* text) {
    if (std::strcmp(text, "FS6") == 0) return StubVersion::FS6;
    if (std::strcmp(text, "FS98") == 0) return StubVersion::FS98;
    if (std::strcmp(text, "FS2000") == 0) return StubVersion::FS2000;
    return std::nullopt;
}

// Callers must handle both a missing place and a differing width. ApVsValue, for example, has no
// place in FS6, 2 bytes at 0x07F2 in FS98 and 4 bytes at 0x07EC in FS2000.
std::optional<Place> PlaceOf(StubVersion version, Item item) {
    switch (version) {
        case StubVersion::FS6:
            return Find(kFs6, item);
        case StubVersion::FS98:
            return Find(kFs98, item);
        case StubVersion::FS2000:
            return Find(kFs2000, item);
    }
    return std::nullopt;
}

// Indexes the names without a range check, so item must be below Item::Count; Count itself is one
// past the end.
const char* ItemName(Item item) {
    return kNames[static_cast<size_t>(item)];
}

// The enum lists the state items first and the autopilot and radio selections from ApMaster on. A
// new state item must therefore go before ApMaster, or it would be treated as a selection here and
// in PrintText's loop.
bool IsStateItem(Item item) {
    return item < Item::ApMaster;
}

bool IsFrequencyItem(Item item) {
    return item == Item::AdfFrequency || item == Item::Nav1Frequency || item == Item::Nav2Frequency;
}

// Decides how an item's bytes widen to a 64-bit number. The two bytes of 0xFFFE read as -2 when
// the item is signed and as 65534 when it is not, so a wrong entry here turns small negative
// values into large positive ones.
bool IsSignedItem(StubVersion version, Item item) {
    switch (item) {
        case Item::Heading:
        case Item::MagneticVariation:
        case Item::AltitudeMetres:
        case Item::TrueAirspeed:
        // Of the two-part latitude and longitude only the high part carries the sign; the low
        // parts fall to the default and stay unsigned.
        case Item::LatitudeHigh:
        case Item::LongitudeHigh:
        case Item::VerticalSpeed:
        case Item::SurfaceWindSpeed:
        case Item::Layer1WindSpeed:
        case Item::Layer2WindSpeed:
        case Item::Layer3WindSpeed:
        case Item::ApAltitudeValue:
        case Item::ApVsValue:
            return true;
        // These two are 4 bytes wide in FS2000 and single bytes in the other versions, and count
        // as signed only in the wide form. ClockSecond is unsigned in all three.
        case Item::ClockHour:
        case Item::ClockMinute:
            return version == StubVersion::FS2000;
        default:
            return false;
    }
}

}  // namespace volmira::stub
