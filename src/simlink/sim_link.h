// The ND window's link to the simulator: the FS6IPC client, the data map of the version
// found, and the raw buffers of the last exchange.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "navdata/aircraft_state.h"
#include "simlink/fs6ipc_client.h"
#include "simlink/platform.h"
#include "simlink/sim_data_map.h"
#include "simlink/sim_write.h"

namespace volmira {

class Settings;

// One raw value as the simulator delivered it (little-endian, entry size bytes, at most 4).
struct RawValue {
    uint8_t bytes[4] = {};
};

struct RawWindLayer {
    RawValue speed, direction, base, ceiling;
};

// The raw buffers of the refresh reads; they keep the values of the last exchange that
// delivered them.
struct SimRawValues {
    RawValue heading, magneticVariation, altitudeMetres, altitudeFraction, trueAirspeed;
    RawValue latitudeHigh, latitudeLow, longitudeHigh, longitudeLow;
    RawValue verticalSpeed;
    RawValue apHeadingValue, apAltitudeHold, apAltitudeValue;
    RawValue clockHour, clockMinute, clockSecond;
    RawValue surfaceWindSpeed, surfaceWindDirection, surfaceWindCeiling;
    RawWindLayer windLayer[3];  // [0] is layer 1
    RawValue onGround;
};

struct SimLink {
    // The platform pieces, set by the host before the start-up.
    DetectionPlatform* detection = nullptr;
    void Attach(IpcPrimitives& ipc, DetectionPlatform& platform) {
        client.SetPrimitives(&ipc);
        detection = &platform;
    }

    FS6IPC_Client client;
    SimVersionId version = SimVersionId::None;
    SimDataMap map;
    SimRawValues raw;
};

inline constexpr uint32_t kSimLinkViewSize = 65536;
inline constexpr int32_t kDefaultSimTimeoutMs = 500;

// Fills the data map for the version, reads COMMON/TIMEOUT (default 500 ms) and opens the
// client to the window with 65536 bytes of shared memory. The result of Open is not used: a
// link that did not open makes every exchange do nothing.
void OpenSimulatorLink(SimLink& link, const std::string& simVersion, WindowHandle simWindow,
                       const Settings& settings);

// One exchange with the simulator (a failed exchange leaves the raw buffers as they were), then
// the conversion of the raw buffers into the aircraft state. False when the link is open and
// the simulator did not answer the exchange well (late, 0, not at all, gone): the refresh tick
// then sends nothing more, so that it waits for one time-out at most.
bool ReadSimulatorState(SimLink& link, AircraftState& aircraft);

// The conversion alone: raw buffers of that version into the aircraft state. onGround of the
// previous state decides the wind triangle.
void ConvertSimulatorState(SimVersionId version, const SimDataMap& map, const SimRawValues& raw,
                           AircraftState& aircraft);

// Sends the writes in one exchange, in their order. True when there was nothing to send or the
// simulator took them; a write the client refuses is left out.
bool SendWrites(SimLink& link, const std::vector<SimWrite>& writes);

// Queues a write of the value's low entry-size bytes (little-endian) to the entry. False when
// the version lacks the entry or the client refuses the record.
bool QueueWriteValue(FS6IPC_Client& client, const SimEntry& entry, int64_t value);

}  // namespace volmira
