// The stand-in's text commands and its printed state.
#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {
namespace {

// Layer limits are typed and printed in feet but held in metres: a ceiling of 3000 ft is stored as
// 3000 / 3.28084, about 914.4 m.
constexpr double kFeetPerMetre = 3.28084;

// Runs of blanks count as one separator and no empty word is returned, so a blank line gives an
// empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Unlike Words, this keeps empty parts: "090//" gives three parts, the last two empty, and empty
// text gives one empty part. The callers' checks on the number of parts count these too.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // For the last part end is npos, so the length is larger than what is left and substr
        // takes the rest. start is at most the text's size, which substr still accepts.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A whole number: optional "-", decimal digits or "0x" and hexadecimal digits.
bool ParseInteger(const std::string& text, int64_t& value, bool hexadecimal = false) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // At least one character must follow the prefix; "0x" alone is read as digits and refused at
    // the x. A prefix selects base 16 even where the caller's default is decimal.
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }
    // Refuses empty text and a lone sign, which would otherwise read as 0.
    if (i >= text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hexadecimal && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hexadecimal && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        const uint64_t base = hexadecimal ? 16 : 10;
        // Tested before multiplying, because unsigned overflow would wrap unnoticed.
        // 18446744073709551615 passes: for its last digit 5 the limit is 1844674407370955161,
        // exactly v; a last digit of 6 lowers the limit by one and is refused.
        if (v > (UINT64_MAX - digit) / base) return false;
        v = v * base + digit;
    }
    // Without a sign the full unsigned range is accepted: 0xFFFFFFFFFFFFFFFF becomes -1 with the
    // same 64 bits, which CommandRaw gets back by its cast to uint64_t.
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

std::string Number(double v) {
    return Format("%.6f", v);
}

// Rounds down first, so 59.9 shows as 00:00:59. For 45296.7 the parts are 45296 / 3600 = 12, 754 %
// 60 = 34 and 45296 % 60 = 56, giving 12:34:56.
std::string Clock(double seconds) {
    const int64_t s = static_cast<int64_t>(std::floor(seconds));
    return Format("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

// DIR/SPEED[/...] with the given number of parts after the first two.
bool ParseWind(const std::string& text, size_t parts, std::vector<double>& values) {
    const std::vector<std::string> p = Split(text, '/');
    // parts is the whole number of fields, direction and speed included: 2 for wind, 3 for
    // surface, 4 for a layer. On success values holds exactly that many, so SetWind can index it
    // directly.
    if (p.size() != parts) return false;
    values.clear();
    for (const std::string& part : p)
        values.push_back(ToDecimal(part));
    return true;
}

// wind=DIR/SPEED (every layer), surface=DIR/SPEED/CEILING, layerN=DIR/SPEED/BASE/CEILING.
bool SetWind(StubState& s, const std::string& name, const std::string& value, std::string& reply) {
    std::vector<double> v;
    if (name == "wind") {
        if (!ParseWind(value, 2, v)) {
            reply = "wind needs DIR/SPEED: " + value;
            return false;
        }
        // The limits are given here in metres, without conversion. All four entries get the same
        // range from 0, so the previous bases and ceilings are lost.
        for (int l = 0; l < 4; ++l)
            s.wind[l] = WindLayer{v[0], v[1], 0.0, 65535.0};
    } else if (name == "surface") {
        if (!ParseWind(value, 3, v)) {
            reply = "surface needs DIR/SPEED/CEILING: " + value;
            return false;
        }
        s.wind[0] = WindLayer{v[0], v[1], 0.0, v[2] / kFeetPerMetre};
    } else {
        if (!ParseWind(value, 4, v)) {
            reply = name + " needs DIR/SPEED/BASE/CEILING: " + value;
            return false;
        }
        // The sixth character of the name is the index: "layer2" gives '2' - '0' = 2. It stays
        // within the array because SetValue passes on only layer1 to layer3 besides wind and
        // surface.
        s.wind[name[5] - '0'] = WindLayer{v[0], v[1], v[2] / kFeetPerMetre, v[3] / kFeetPerMetre};
    }
    return true;
}

bool SetClock(StubState& s, const std::string& value, std::string& reply) {
    const std::vector<std::string> p = Split(value, ':');
    if (p.size() != 3) {
        reply = "clock needs HH:MM:SS: " + value;
        return false;
    }
    const int32_t h = ToInteger(p[0]), m = ToInteger(p[1]), sec = ToInteger(p[2]);
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) {
        reply = "clock out of range: " + value;
        return false;
    }
    // 12:34:56 gives 43200 + 2040 + 56 = 45296. The range check above keeps the result at 86399 or
    // less, within one day.
    s.clockSeconds = h * 3600.0 + m * 60.0 + sec;
    return true;
}

// lat and lon, kept within the earth's ranges (lon 180 is -180).
bool SetPosition(StubState& s, const std::string& name, const std::string& value,
                 std::string& reply) {
    if (name == "lat") {
        s.latitude = ToDecimal(value);
        // The negated form also refuses NaN, for which every comparison is false. The refused
        // value is already in s, but s is CommandSet's copy and is dropped on failure.
        if (!(std::fabs(s.latitude) <= 89.999)) {
            reply = "lat out of range: " + value;
            return false;
        }
        return true;
    }
    s.longitude = ToDecimal(value);
    if (!(std::fabs(s.longitude) <= 180.0)) {
        reply = "lon out of range: " + value;
        return false;
    }
    // Both name the same meridian; keeping one of them holds the longitude in [-180, 180).
    if (s.longitude == 180.0) s.longitude = -180.0;
    return true;
}

// One NAME=VALUE of the set command into s; false with the reply when it is refused.
bool SetValue(StubState& s, const std::string& name, const std::string& value, std::string& reply) {
    if (name == "lat" || name == "lon") return SetPosition(s, name, value, reply);
    if (name == "wind" || name == "surface" || name == "layer1" || name == "layer2" ||
        name == "layer3")
        return SetWind(s, name, value, reply);
    if (name == "clock") return SetClock(s, value, reply);
    if (name == "alt") {
        s.altitudeFt = ToDecimal(value);
    } else if (name == "hdg") {
        // fmod keeps the sign of its first argument, so one call is not enough for negative
        // headings: -90 stays -90, becomes 270 by the addition and remains 270. 725 goes to 5, 365
        // and back to 5.
        s.headingTrue = std::fmod(std::fmod(ToDecimal(value), 360.0) + 360.0, 360.0);
    } else if (name == "tas") {
        s.tasKt = ToDecimal(value);
    } else if (name == "vs") {
        s.vsFpm = ToDecimal(value);
    } else if (name == "magvar") {
        s.magvarEast = ToDecimal(value);
    } else if (name == "ground") {
        if (value != "0" && value != "1") {
            reply = "ground needs 0 or 1: " + value;
            return false;
        }
        s.onGround = value == "1";
    } else if (name == "timefactor") {
        s.timeFactor = ToDecimal(value);
        // Zero passes, since it is the way to hold the simulation; NaN is refused along with
        // negative values.
        if (!(s.timeFactor >= 0)) {
            reply = "timefactor must not be negative: " + value;
            return false;
        }
    } else {
        reply = "unknown stand-in value: " + name;
        return false;
    }
    return true;
}

}  // namespace

// reply is cleared first, so set, raw and fault leave it empty on success, while print and writes
// put their output there. After a failure it holds the reason. Extra words after print or writes
// make the command unknown.
bool SimStub::Command(const std::string& line, std::string& reply) {
    reply.clear();
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        reply = "empty command";
        return false;
    }
    const std::string& verb = words[0];
    try {
        if (verb == "set") return CommandSet(words, reply);
        if (verb == "raw") return CommandRaw(words, reply);
        if (verb == "fault") return CommandFault(words, reply);
        if (verb == "print" && words.size() == 1) {
            reply = PrintText();
            return true;
        }
        if (verb == "writes" && words.size() == 1) {
            reply = WritesText();
            return true;
        }
    } catch (const ConversionError& e) {
        // A value that cannot be converted ends the command here. For set this happens before the
        // copy is stored, so the state is still the old one.
        reply = e.what();
        return false;
    }
    reply = "unknown stand-in command: " + line;
    return false;
}

bool SimStub::CommandSet(const std::vector<std::string>& words, std::string& reply) {
    if (words.size() < 2) {
        reply = "set needs NAME=VALUE";
        return false;
    }
    // Values go into a copy, which makes the command all or nothing: in "set lat=48 lon=999" the
    // longitude is refused and the latitude stays unchanged too. Words are taken from left to
    // right, so the last of two equal names wins.
    StubState s = state_;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            reply = "not NAME=VALUE: " + word;
            return false;
        }
        if (!SetValue(s, word.substr(0, eq), word.substr(eq + 1), reply)) return false;
    }
    state_ = s;
    // Clients read the block, not state_; without this they would see the old values until the
    // next Step.
    Publish();
    return true;
}

bool SimStub::CommandRaw(const std::vector<std::string>& words, std::string& reply) {
    int64_t offset = 0, size = 0, value = 0;
    // The offset is hexadecimal with or without 0x, so 0560 means 0x0560. Size and value are
    // decimal unless they carry the prefix.
    if (words.size() != 4 || !ParseInteger(words[1], offset, true) ||
        !ParseInteger(words[2], size) || !ParseInteger(words[3], value)) {
        reply = "raw needs OFFSET (hexadecimal) SIZE VALUE";
        return false;
    }
    // The value may end exactly at the end of the block: with size 4 the last accepted offset is
    // kBlockSize - 4. Eight bytes is the width of the value PutRaw takes.
    if (size < 1 || size > 8 || offset < 0 || offset + size > static_cast<int64_t>(kBlockSize)) {
        reply = "raw value outside the data block";
        return false;
    }
    PutRaw(static_cast<uint32_t>(offset), static_cast<uint32_t>(size),
           static_cast<uint64_t>(value));
    return true;
}

bool SimStub::CommandFault(const std::vector<std::string>& words, std::string& reply) {
    if (words.size() < 2 || words.size() > 3) {
        reply = "fault needs late|zero|silent|close|none";
        return false;
    }
    const std::string& name = words[1];
    Fault f;
    if (name == "none")
        f = Fault::None;
    else if (name == "late")
        f = Fault::Late;
    else if (name == "zero")
        f = Fault::Zero;
    else if (name == "silent")
        f = Fault::Silent;
    else if (name == "close")
        f = Fault::Closed;
    else {
        reply = "unknown fault: " + name;
        return false;
    }
    // The fault chosen above waits in f until the time has been checked, so "fault late abc"
    // changes neither fault nor lateMs. Without a time, late uses whatever lateMs was set before.
    if (words.size() == 3) {
        int64_t ms = 0;
        if (f != Fault::Late || !ParseInteger(words[2], ms) || ms < 0 || ms > 600000) {
            reply = "only late takes a time in ms";
            return false;
        }
        lateMs = static_cast<uint32_t>(ms);
    }
    fault = f;
    return true;
}

std::string SimStub::PrintText() const {
    const StubState& s = state_;
    std::string out;
    auto line = [&](const std::string& name, const std::string& value) {
        out += name + " " + value + "\n";
    };
    line("version", VersionName(version_));
    line("lat", Number(s.latitude));
    line("lon", Number(s.longitude));
    line("alt", Number(s.altitudeFt));
    line("hdg", Number(s.headingTrue));
    line("tas", Number(s.tasKt));
    line("vs", Number(s.vsFpm));
    line("magvar", Number(s.magvarEast));
    // Worked out from the layers for the aircraft's position, so this line need not repeat what a
    // wind= command set; the stored layers follow separately.
    const WindLayer w = WindAtAircraft();
    line("wind", Number(w.directionTrue) + "/" + Number(w.speedKt));
    line("surface", Number(s.wind[0].directionTrue) + "/" + Number(s.wind[0].speedKt) + "/" +
                        Number(s.wind[0].ceilingM * kFeetPerMetre));
    for (int l = 1; l <= 3; ++l)
        line(Format("layer%d", l), Number(s.wind[l].directionTrue) + "/" +
                                       Number(s.wind[l].speedKt) + "/" +
                                       Number(s.wind[l].baseM * kFeetPerMetre) + "/" +
                                       Number(s.wind[l].ceilingM * kFeetPerMetre));
    line("clock", Clock(s.clockSeconds));
    line("ground", s.onGround ? "1" : "0");
    line("timefactor", Number(s.timeFactor));
    line("fault", FaultName(fault));
    // Relies on the enum's order: the items from ApMaster up to Count are those IsStateItem
    // rejects. They are read from the block, as StubState does not hold them, and are left out
    // where Get yields nothing.
    for (int i = static_cast<int>(Item::ApMaster); i < static_cast<int>(Item::Count); ++i) {
        const Item item = static_cast<Item>(i);
        const std::optional<int64_t> v = Get(item);
        if (!v) continue;
        line(ItemName(item), IsFrequencyItem(item) ? Format("0x%04X", *v) : Format("%d", *v));
    }
    return out + world_->Describe();
}

// TakeWrites empties the record, so a second call shows only later writes. Bytes are printed in
// block order: 10 and 27 (hexadecimal) written at 0x07D0 give "07D0 2 1027".
std::string SimStub::WritesText() {
    std::string out;
    for (const WriteRecord& w : TakeWrites()) {
        out += Format("%04X %d", w.offset, static_cast<int64_t>(w.bytes.size()));
        if (!w.bytes.empty()) out += ' ';
        for (uint8_t b : w.bytes)
            out += Format("%02X", b);
        out += '\n';
    }
    return out;
}

}  // namespace volmira::stub
