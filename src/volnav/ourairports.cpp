/*
 * Reads three CSV tables into the airports, runways and stations of one SourceData. A Table finds
 * the wanted columns in the header and then loads one record at a time, which the readers address
 * by enum position. Airports has to run before Runways: it fills index_, through which each runway
 * finds the airport it is appended to. Navaids does not use index_. A value that fails to convert
 * costs at most its own record, whereas an empty file or a missing column throws InputError and
 * ends the reading of that table.
 */
#include "volnav/ourairports.h"

#include <cmath>

#include "navdata/text.h"
#include "volnav/csv_reader.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

namespace {

// The header record and the positions of the columns that are read.
struct Table {
    CsvReader csv;
    std::vector<std::string> row;
    // File column of each requested name, in the order of the list given to the constructor. Each
    // reader's enum must therefore list its columns in that same order.
    std::vector<int> at;
    RecordGuard guard;
    std::string record;

    Table(LineReader& lines, const std::string& file, std::initializer_list<const char*> names)
        : csv(lines), guard("records in " + file) {
        // The first record is the header; it stays in row until Next is called, which Navaids
        // relies on.
        if (!csv.Next(row)) throw InputError(file + " is empty");
        CsvColumns columns(row);
        for (const char* name : names) {
            int i = columns.Find(name);
            if (i < 0) throw InputError(file + " has no column \"" + name + "\"");
            at.push_back(i);
        }
    }
    bool Next() {
        if (!csv.Next(row)) return false;
        record.clear();
        // The separator after each field keeps records apart that differ only in where a field
        // ends: "ab", "c" and "a", "bc" give different texts.
        for (const std::string& field : row)
            (record += field) += '\x1f';
        guard.Add(record);
        return true;
    }
    // The field of the k-th requested column; a short record gives empty fields.
    const std::string& operator[](size_t k) const {
        // Static because a reference is returned. References to real fields point into row and
        // hold only until the next call of Next.
        static const std::string empty;
        size_t i = static_cast<size_t>(at[k]);
        return i < row.size() ? row[i] : empty;
    }
};

// A blank field means "not given" and is no error; what Decimal throws for other text passes to
// the caller.
std::optional<double> OptionalDecimal(const std::string& field) {
    if (Trim(field).empty()) return std::nullopt;
    return Decimal(field);
}

// One blank coordinate is enough for no position, but both fields are converted first, so a
// malformed one throws even beside a blank one.
std::optional<LatLon> OptionalPosition(const std::string& lat, const std::string& lon) {
    std::optional<double> a = OptionalDecimal(lat), b = OptionalDecimal(lon);
    if (!a || !b) return std::nullopt;
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(*a) <= 90 && std::fabs(*b) <= 180))
        throw ConversionError("position out of range");
    return LatLon{*a, *b};
}

}  // namespace

void OurAirportsReader::Airports(LineReader& lines, BadLines& bad) {
    enum { kIdent, kType, kName, kLat, kLon };
    Table t(lines, "airports.csv", {"ident", "type", "name", "latitude_deg", "longitude_deg"});
    while (t.Next()) {
        const std::string& type = t[kType];
        if (t[kIdent].empty()) {
            bad.Add(t.csv.RecordLine(), "airport without identifier");
            continue;
        }
        if (type == "heliport" || type == "balloonport" || type == "closed") {
            out_.skipped.Add(type == "heliport" ? "heliports"
                             : type == "closed" ? "closed airports"
                                                : "balloon ports");
            // The -1 lets Runways tell an airport left out on purpose from one that is unknown.
            index_[t[kIdent]] = -1;
            continue;
        }
        std::optional<LatLon> position;
        try {
            position = OptionalPosition(t[kLat], t[kLon]);
        } catch (const ConversionError&) {
            // Only runways without coordinates need it; they are counted when left out.
        }
        // The size before push_back is the index the new airport is about to get.
        index_[t[kIdent]] = static_cast<long>(out_.airports.size());
        out_.airports.push_back({t[kIdent], ToAnsi(t[kName]), {}, position});
    }
}

void OurAirportsReader::Runways(LineReader& lines, BadLines& bad, Tally& skipped) {
    enum {
        kAirport,
        kLength,
        kClosed,
        kLeIdent,
        kLeLat,
        kLeLon,
        kLeHeading,
        kHeIdent,
        kHeLat,
        kHeLon,
        kHeHeading
    };
    Table t(
        lines, "runways.csv",
        {"airport_ident", "length_ft", "closed", "le_ident", "le_latitude_deg", "le_longitude_deg",
         "le_heading_degT", "he_ident", "he_latitude_deg", "he_longitude_deg", "he_heading_degT"});
    while (t.Next()) {
        try {
            auto it = index_.find(t[kAirport]);
            if (it == index_.end()) {
                skipped.Add("runways of airports missing from airports.csv");
                continue;
            }
            if (it->second < 0) continue;  // the airport was passed over and counted
            // Only "1" marks a closed runway; a blank or any other value counts as open.
            if (Trim(t[kClosed]) == "1") {
                skipped.Add("closed runways");
                continue;
            }
            // Built completely before it is appended, so a bad number in either end drops the
            // whole runway and not half of it.
            SourceRunway r;
            r.lengthFt = OptionalDecimal(t[kLength]);
            // The four columns of an end follow each other in the enum (identifier, latitude,
            // longitude, heading), which is what k + 1 to k + 3 below depend on.
            const size_t first[2] = {kLeIdent, kHeIdent};
            for (int e = 0; e < 2; ++e) {
                size_t k = first[e];
                r.end[e].designator = Trim(t[k]);
                r.end[e].position = OptionalPosition(t[k + 1], t[k + 2]);
                r.end[e].headingTrue = OptionalDecimal(t[k + 3]);
            }
            out_.airports[static_cast<size_t>(it->second)].runways.push_back(std::move(r));
        } catch (const ConversionError& e) {
            bad.Add(t.csv.RecordLine(), e.what());
        }
    }
}

void OurAirportsReader::Navaids(LineReader& lines, BadLines& bad) {
    enum { kIdent, kName, kType, kFrequency, kLat, kLon };
    Table t(lines, "navaids.csv",
            {"ident", "name", "type", "frequency_khz", "latitude_deg", "longitude_deg"});
    // The declination of a VOR is its slaved variation (magnetic_variation_deg is the variation
    // of the place at some epoch, not what the station measures from); a file without the
    // column has none.
    const int slaved = CsvColumns(t.row).Find("slaved_variation_deg");
    while (t.Next()) {
        try {
            const std::string& type = t[kType];
            SourceStation s;
            if (type == "VOR" || type == "VOR-DME" || type == "VORTAC") {
                s.type = StationType::Vor;
                s.withDme = type != "VOR";
            } else if (type == "NDB" || type == "NDB-DME") {
                s.type = StationType::Ndb;
                s.withDme = type == "NDB-DME";
            } else {
                out_.skipped.Add(type.empty() ? "navaids without a type" : type + " stations");
                continue;
            }
            std::optional<LatLon> p = OptionalPosition(t[kLat], t[kLon]);
            // Unlike an airport, a station is of no use without a place, so it goes to the bad
            // records through the catch below.
            if (!p) throw ConversionError("navaid without a position");
            s.position = *p;
            s.ident = Trim(t[kIdent]);
            s.name = ToAnsi(t[kName]);
            int32_t khz = WholeNumber(t[kFrequency]);
            // A VOR's frequency is kept in steps of 10 kHz, so 116800 becomes 11680; an NDB's
            // stays in kHz.
            s.frequency = s.type == StationType::Vor ? khz / 10 : khz;  // VOR: 116800 kHz
            if (s.type == StationType::Vor && slaved >= 0 &&
                static_cast<size_t>(slaved) < t.row.size()) {
                const std::string& field = t.row[static_cast<size_t>(slaved)];
                if (!Trim(field).empty()) s.declination = Declination(field, out_.skipped);
            }
            out_.stations.push_back(std::move(s));
        } catch (const ConversionError& e) {
            bad.Add(t.csv.RecordLine(), e.what());
        }
    }
}

}  // namespace volmira::volnav
