// The stand-in's own description of its data block against the program's data map: both are
// written apart, so an offset or a size that is wrong on one side shows here.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "simlink/sim_data_map.h"
#include "simstub/stub_layout.h"

using namespace volmira;
using stub::Item;
using stub::StubVersion;

namespace {

std::vector<std::pair<const SimEntry*, Item>> Pairs(const SimDataMap& m) {
    return {
        {&m.heading, Item::Heading},
        {&m.magneticVariation, Item::MagneticVariation},
        {&m.altitudeMetres, Item::AltitudeMetres},
        {&m.altitudeFraction, Item::AltitudeFraction},
        {&m.trueAirspeed, Item::TrueAirspeed},
        {&m.latitudeHigh, Item::LatitudeHigh},
        {&m.latitudeLow, Item::LatitudeLow},
        {&m.longitudeHigh, Item::LongitudeHigh},
        {&m.longitudeLow, Item::LongitudeLow},
        {&m.verticalSpeed, Item::VerticalSpeed},
        {&m.apHeadingValue, Item::ApHeadingValue},
        {&m.apAltitudeHold, Item::ApAltitudeHold},
        {&m.apAltitudeValue, Item::ApAltitudeValue},
        {&m.clockHour, Item::ClockHour},
        {&m.clockMinute, Item::ClockMinute},
        {&m.clockSecond, Item::ClockSecond},
        {&m.surfaceWindCeiling, Item::SurfaceWindCeiling},
        {&m.windLayer[0].speed, Item::Layer1WindSpeed},
        {&m.windLayer[0].direction, Item::Layer1WindDirection},
        {&m.windLayer[0].base, Item::Layer1Base},
        {&m.windLayer[0].ceiling, Item::Layer1Ceiling},
        {&m.windLayer[1].speed, Item::Layer2WindSpeed},
        {&m.windLayer[1].direction, Item::Layer2WindDirection},
        {&m.windLayer[1].base, Item::Layer2Base},
        {&m.windLayer[1].ceiling, Item::Layer2Ceiling},
        {&m.windLayer[2].speed, Item::Layer3WindSpeed},
        {&m.windLayer[2].direction, Item::Layer3WindDirection},
        {&m.windLayer[2].base, Item::Layer3Base},
        {&m.windLayer[2].ceiling, Item::Layer3Ceiling},
        {&m.onGround, Item::OnGround},
        {&m.apMaster, Item::ApMaster},
        {&m.apHeadingHold, Item::ApHeadingHold},
        {&m.apSpeedHold, Item::ApSpeedHold},
        {&m.apSpeedValue, Item::ApSpeedValue},
        {&m.apMachHold, Item::ApMachHold},
        {&m.apMachValue, Item::ApMachValue},
        {&m.apVsValue, Item::ApVsValue},
        {&m.autothrottleArm, Item::AutothrottleArm},
        {&m.apVsHold2000, Item::ApVsHold},
        {&m.adfFreq, Item::AdfFrequency},
        {&m.nav1Freq, Item::Nav1Frequency},
        {&m.nav2Freq, Item::Nav2Frequency},
        {&m.navSelect, Item::NavSelector},
        {&m.radioSelect, Item::RadioSelector},
        {&m.nav1Obs, Item::Nav1Course},
        {&m.nav2Obs, Item::Nav2Course},
    };
}

const std::pair<SimVersionId, StubVersion> kVersions[] = {
    {SimVersionId::FS6, StubVersion::FS6},
    {SimVersionId::FS98, StubVersion::FS98},
    {SimVersionId::FS2000, StubVersion::FS2000},
};

TEST(StandInLayout, AgreesWithTheProgramsDataMap) {
    for (const auto& [client, standIn] : kVersions) {
        // A named local, not a temporary, because the pairs point into it for the whole inner
        // loop.
        const SimDataMap map = SimDataMapFor(client);
        for (const auto& [entry, item] : Pairs(map)) {
            SCOPED_TRACE(std::string(stub::VersionName(standIn)) + " " + stub::ItemName(item));
            const std::optional<stub::Place> place = stub::PlaceOf(standIn, item);
            // Both sides must agree on whether the version has the item at all, before its place
            // is compared.
            EXPECT_EQ(entry->Present(), place.has_value());
            // If either side lacks the item there is nothing to compare, and an empty place must
            // not be dereferenced. A one-sided absence has already been reported by the check
            // above.
            if (!place || !entry->Present()) continue;
            EXPECT_EQ(entry->offset, place->offset);
            EXPECT_EQ(entry->size, place->size);
        }
        // The surface wind speed and direction: the simulator's own on FS6 and FS98, the
        // module's words on FS2000 (not part of the stand-in's block).
        const bool own = client != SimVersionId::FS2000;
        EXPECT_EQ(stub::PlaceOf(standIn, Item::SurfaceWindSpeed).has_value(), own);
        if (own) {
            EXPECT_EQ(stub::PlaceOf(standIn, Item::SurfaceWindSpeed)->offset,
                      map.surfaceWindSpeed.offset);
            EXPECT_EQ(stub::PlaceOf(standIn, Item::SurfaceWindDirection)->offset,
                      map.surfaceWindDirection.offset);
        } else {
            // Two adjacent words, 0x0E80 to 0x0E83: the same four bytes the next test requires to
            // be free in the FS2000 block.
            EXPECT_EQ(map.surfaceWindSpeed.offset, 0x0E80u);
            EXPECT_EQ(map.surfaceWindDirection.offset, 0x0E82u);
        }
    }
}

TEST(StandInLayout, NoTwoItemsOverlapAndAllLieInTheBlock) {
    for (const auto& [client, standIn] : kVersions) {
        std::vector<std::pair<stub::Place, Item>> places;
        // Relies on the items being numbered from 0 without gaps, with Count last. Items the
        // version lacks give no place and are skipped.
        for (int i = 0; i < static_cast<int>(Item::Count); ++i)
            if (auto p = stub::PlaceOf(standIn, static_cast<Item>(i)))
                places.push_back({*p, static_cast<Item>(i)});
        for (size_t a = 0; a < places.size(); ++a) {
            // offset + size is one past the last byte, so an item may end exactly at the block's
            // end.
            EXPECT_LE(places[a].first.offset + places[a].first.size, stub::kBlockSize);
            // Starting at a + 1 tests each pair once and keeps an item from being compared with
            // itself, which would count as an overlap.
            for (size_t b = a + 1; b < places.size(); ++b) {
                const stub::Place& x = places[a].first;
                const stub::Place& y = places[b].first;
                // Items may touch but not share a byte. With x at 0x10 and size 2, y at 0x12
                // passes because 0x12 <= 0x12, while y at 0x11 fails both halves.
                EXPECT_TRUE(x.offset + x.size <= y.offset || y.offset + y.size <= x.offset)
                    << stub::VersionName(standIn) << " " << stub::ItemName(places[a].second)
                    << " and " << stub::ItemName(places[b].second);
            }
        }
        // The module's wind words are free in the FS2000 block.
        if (standIn == StubVersion::FS2000) {
            // An item may end at 0x0E80 or start at 0x0E84. Four bytes at 0x0E7E would end at
            // 0x0E82 and fail.
            for (const auto& [p, item] : places)
                EXPECT_TRUE(p.offset + p.size <= 0x0E80 || p.offset >= 0x0E84)
                    << stub::ItemName(item);
        }
    }
}

}  // namespace
