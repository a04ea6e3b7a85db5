// One X-Plane reader and the database builder on any bytes: the body the three data-file fuzz
// targets share; and the body of the two line-based plan readers' targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "volnav/database_builder.h"
#include "volnav/imported_plan.h"

namespace volmira::volnav {

template <typename Reader>
int FuzzXPlaneReader(const uint8_t* data, size_t size, Reader read) {
    MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    LineReader lines(source);
    SourceData d;
    BadLines bad;
    try {
        read(lines, d, bad);
    } catch (const InputError&) {
        return 0;
    }
    Database db;
    AddRunwayEnds(d.airports, d.localisers, db.apt);
    AddNavaids(d.stations, db.nav, &db.navDecl);
    AddFixes(d.fixes, db.fix);
    return 0;
}

// A plan reader on any bytes: a plan or PlanFormatError, nothing else.
inline int FuzzPlanReader(const uint8_t* data, size_t size, ImportedPlan (*read)(LineReader&)) {
    try {
        MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
        LineReader lines(source);
        read(lines);
    } catch (const PlanFormatError&) {
    }
    return 0;
}

}  // namespace volmira::volnav
