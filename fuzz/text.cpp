// The number conversions and fixed-form texts on any text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "navdata/format.h"
#include "navdata/text.h"

using namespace volmira;

// Text that cannot be converted is an accepted outcome, so each conversion has its own try block
// and a failed decimal still lets the integer be tried. The traps catch a decimal that is not
// finite and an integer that changes when formatted and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    try {
        double d = ToDecimal(s);
        if (!std::isfinite(d)) __builtin_trap();
        FormatLatitude(d);
        FormatLongitude(d);
        Format("%03.2f|%02.6f|%05d", d, d, d);
    } catch (const ConversionError&) {
    }
    try {
        int32_t i = ToInteger(s);
        if (ToInteger(Format("%d", i)) != i) __builtin_trap();
    } catch (const ConversionError&) {
    }
    FrequencyToBcd(s);
    // Subtracting 128 turns the bytes into -128 to 127, so negative positions and lengths are
    // tried too.
    Mid(s, size ? data[0] - 128 : 0, size > 1 ? data[1] - 128 : 0);
    if (size >= 8) {
        double v;
        std::memcpy(&v, data, sizeof v);
        Format("%f %e %g %d %x", v, v, v, v, v);
        Truncate(v);
    }
    return 0;
}
