// The reader of FS9 .PLN on any bytes: a plan or PlanFormatError, nothing else.
#include <cstddef>
#include <cstdint>

#include "volnav_reader.h"

using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPlanReader(data, size, ReadFs9Plan);
}
