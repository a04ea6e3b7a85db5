// The reader of FSX .PLN (XML, UTF-8 or UTF-16) on any bytes: a plan or PlanFormatError, nothing
// else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "volnav/imported_plan.h"

using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ReadFsxPlan(std::string(text));
    } catch (const PlanFormatError&) {
    }
    return 0;
}
