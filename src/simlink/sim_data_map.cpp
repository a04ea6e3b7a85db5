#include "simlink/sim_data_map.h"

namespace volmira {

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
    return "";
}

namespace {

constexpr SimEntry E(uint32_t offset, uint32_t size) {
    return SimEntry{offset, size};
}

SimDataMap Fs6Map() {
    SimDataMap m;
    m.heading = E(0x05C8, 4);
    m.magneticVariation = E(0x02A0, 2);
    m.altitudeMetres = E(0x05BC, 4);
    m.altitudeFraction = E(0x05B8, 4);
    m.trueAirspeed = E(0x02B4, 4);
    m.latitudeHigh = E(0x05AC, 4);
    m.latitudeLow = E(0x05A8, 4);
    m.longitudeHigh = E(0x05B4, 4);
    m.longitudeLow = E(0x05B0, 4);
    m.apHeadingValue = E(0x0908, 4);
    m.apAltitudeHold = E(0x090C, 4);
    m.apAltitudeValue = E(0x0910, 4);
    m.clockHour = E(0x023B, 1);
    m.clockMinute = E(0x023C, 1);
    m.clockSecond = E(0x023A, 1);
    m.surfaceWindSpeed = E(0x0F3E, 2);
    m.surfaceWindDirection = E(0x0F40, 2);
    m.surfaceWindCeiling = E(0x0F3C, 2);
    m.windLayer[2] = {E(0x0F34, 2), E(0x0F36, 2), E(0x0F32, 2), E(0x0F30, 2)};
    m.windLayer[1] = {E(0x0F28, 2), E(0x0F2A, 2), E(0x0F26, 2), E(0x0F24, 2)};
    m.windLayer[0] = {E(0x0F1C, 2), E(0x0F1E, 2), E(0x0F1A, 2), E(0x0F18, 2)};
    m.apMaster = E(0x08F8, 4);
    m.apHeadingHold = E(0x0904, 4);
    m.adfFreq = E(0x0356, 2);
    m.nav1Freq = E(0x035A, 2);
    m.nav2Freq = E(0x035C, 2);
    return m;
}

SimDataMap Fs98Map() {
    SimDataMap m;
    m.heading = E(0x0580, 4);
    m.magneticVariation = E(0x02A0, 2);
    m.altitudeMetres = E(0x0574, 4);
    m.altitudeFraction = E(0x0570, 4);
    m.trueAirspeed = E(0x02B8, 4);
    m.latitudeHigh = E(0x0564, 4);
    m.latitudeLow = E(0x0560, 4);
    m.longitudeHigh = E(0x056C, 4);
    m.longitudeLow = E(0x0568, 4);
    m.verticalSpeed = E(0x0842, 2);
    m.apHeadingValue = E(0x07CC, 4);
    m.apAltitudeHold = E(0x07D0, 4);
    m.apAltitudeValue = E(0x07D4, 4);
    m.clockHour = E(0x023B, 1);
    m.clockMinute = E(0x023C, 1);
    m.clockSecond = E(0x023A, 1);
    m.surfaceWindSpeed = E(0x0EF0, 2);
    m.surfaceWindDirection = E(0x0EF2, 2);
    m.surfaceWindCeiling = E(0x0EEE, 2);
    m.windLayer[2] = {E(0x0EE6, 2), E(0x0EE8, 2), E(0x0EE4, 2), E(0x0EE2, 2)};
    m.windLayer[1] = {E(0x0EDA, 2), E(0x0EDC, 2), E(0x0ED8, 2), E(0x0ED6, 2)};
    m.windLayer[0] = {E(0x0ECE, 2), E(0x0ED0, 2), E(0x0ECC, 2), E(0x0ECA, 2)};
    m.onGround = E(0x0366, 2);
    m.apMaster = E(0x07BC, 4);
    m.apHeadingHold = E(0x07C8, 4);
    m.apSpeedHold = E(0x07DC, 4);
    m.apSpeedValue = E(0x07E2, 2);
    m.apMachHold = E(0x07E4, 4);
    m.apMachValue = E(0x07E8, 4);
    m.apVsValue = E(0x07F2, 2);
    m.autothrottleArm = E(0x0810, 4);
    m.adfFreq = E(0x034C, 2);
    m.nav1Freq = E(0x0350, 2);
    m.nav2Freq = E(0x0352, 2);
    m.navSelect = E(0x0374, 2);
    m.radioSelect = E(0x0388, 2);
    m.nav1Obs = E(0x0C4E, 2);
    m.nav2Obs = E(0x0C5E, 2);
    return m;
}

SimDataMap Fs2000Map() {
    SimDataMap m;
    m.heading = E(0x0580, 4);
    m.magneticVariation = E(0x02A0, 4);
    m.altitudeMetres = E(0x0574, 4);
    m.altitudeFraction = E(0x0570, 4);
    m.trueAirspeed = E(0x02B8, 4);
    m.latitudeHigh = E(0x0564, 4);
    m.latitudeLow = E(0x0560, 4);
    m.longitudeHigh = E(0x056C, 4);
    m.longitudeLow = E(0x0568, 4);
    m.verticalSpeed = E(0x02C8, 4);
    m.apHeadingValue = E(0x07C8, 4);
    m.apAltitudeHold = E(0x07CC, 4);
    m.apAltitudeValue = E(0x07D0, 4);
    m.clockHour = E(0x023C, 4);
    m.clockMinute = E(0x0240, 4);
    m.clockSecond = E(0x023A, 2);
    // Kept there by the simulator module (volbridge), not by the simulator itself.
    m.surfaceWindSpeed = E(0x0E80, 2);
    m.surfaceWindDirection = E(0x0E82, 2);
    m.onGround = E(0x034E, 2);
    m.apMaster = E(0x07B8, 4);
    m.apHeadingHold = E(0x07C4, 4);
    m.apSpeedHold = E(0x07D8, 4);
    m.apSpeedValue = E(0x07DC, 4);
    m.apMachHold = E(0x07E0, 4);
    m.apMachValue = E(0x07E4, 4);
    m.apVsValue = E(0x07EC, 4);
    m.autothrottleArm = E(0x080C, 4);
    m.apVsHold2000 = E(0x07E8, 4);
    m.adfFreq = E(0x0334, 2);
    m.nav1Freq = E(0x0338, 2);
    m.nav2Freq = E(0x033A, 2);
    m.navSelect = E(0x035B, 2);
    m.radioSelect = E(0x0374, 2);
    m.nav1Obs = E(0x0C4E, 2);
    m.nav2Obs = E(0x0C5E, 2);
    return m;
}

}  // namespace

SimDataMap SimDataMapFor(SimVersionId version) {
    switch (version) {
        case SimVersionId::FS6:
            return Fs6Map();
        case SimVersionId::FS98:
            return Fs98Map();
        case SimVersionId::FS2000:
            return Fs2000Map();
        case SimVersionId::None:
            break;
    }
    return SimDataMap{};
}

}  // namespace volmira
