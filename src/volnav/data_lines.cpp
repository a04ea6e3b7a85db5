/*
 * Turns one record into one fixed-width text line, or refuses it with a reason. Each line function
 * first checks the values that must not be cut, then appends the fields from left to right to a
 * LineBuilder and takes the finished text from it. Identifiers and numbers wider than their field
 * refuse the whole record, while airport, navaid and fix names are cut and reported through
 * nameCut. The reasons are plural phrases because AddRunwayEnds, AddNavaids and AddFixes use them
 * as headings for their counts of records left out. No state is kept between calls.
 */
#include "volnav/data_lines.h"

#include <cmath>

#include "navdata/columns.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira::volnav {

namespace {

// Builds a record field by field in the order of its column table.
class LineBuilder {
  public:
    // Left-aligned text, cut or padded to the field.
    void Text(Column c, const std::string& text) {
        Place(c);
        line_ += FitToWidth(text, c.width);
    }
    // Right-aligned text padded on the left with `fill`; false when it is wider than the field.
    bool Right(Column c, const std::string& text, char fill = ' ') {
        Place(c);
        // A number is refused, not cut, since losing a digit would leave a different but plausible
        // value. The gap before the field has been filled by then, so a caller that gets false
        // gives up the line.
        if (Length(text) > c.width) return false;
        line_ += std::string(static_cast<size_t>(c.width - Length(text)), fill) + text;
        return true;
    }
    // Moves the text out, so it is the last call on a builder.
    std::string Take() { return std::move(line_); }

  private:
    // Fills the gap up to the field's first column, which counts from 1. Fields must come in
    // ascending order: resize would also shorten the line, so stepping back to an earlier column
    // erases what follows it.
    void Place(Column c) { line_.resize(static_cast<size_t>(c.first - 1), ' '); }
    std::string line_;
};

// Degrees with six decimals: the readers take the field without its leading blanks. A zero is
// written 0.000000 however it is signed.
std::string Degrees(double v) {
    return FormatFixedNoNegativeZero("%.6f", v);
}

bool Fits(const std::string& text, Column c) {
    return Length(text) <= c.width;
}

}  // namespace

std::string VhfFrequencyText(int32_t tenKhz) {
    // Two digits after the point keep the zero of 10805, which gives "108.05" and not "108.5".
    return Format("%d.%02d", tenKhz / 100, tenKhz % 100);
}
std::string NdbFrequencyText(int32_t khz) {
    return Format("%d", khz);
}

std::optional<std::string> AptLine(const RunwayEndRecord& r, std::string& why, bool& nameCut) {
    if (r.airport.empty() || !Fits(r.airport, apt::kIdent)) {
        why = Format("airport identifiers longer than %d characters", apt::kIdent.width);
        return std::nullopt;
    }
    if (r.runway.empty() || !Fits(r.runway, apt::kRunway)) {
        why = Format("runway ends with a designator longer than %d characters", apt::kRunway.width);
        return std::nullopt;
    }
    // Set only once the identifier and runway have passed; Keep reads it only when there is a
    // line.
    nameCut = !Fits(r.name, apt::kName);
    LineBuilder b;
    b.Text(apt::kIdent, r.airport);
    b.Text(apt::kName, r.name);
    b.Text(apt::kRunway, r.runway);
    if (!b.Right(apt::kLat, Degrees(r.position.lat)) ||
        !b.Right(apt::kLon, Degrees(r.position.lon))) {
        why = "runway ends with a position out of range";
        return std::nullopt;
    }
    // Zeros on the left make 90 read "090" in a field three wide.
    b.Right(apt::kHeading, Format("%d", r.headingTrue), '0');
    if (!b.Right(apt::kLength, Format("%d", r.lengthFt))) {
        why = "runway ends with a length too long for its field";
        return std::nullopt;
    }
    if (!r.ilsFreq.empty()) {
        b.Right(apt::kIlsFreq, r.ilsFreq);
        b.Right(apt::kIlsCourse, Format("%d", r.ilsCourseTrue), '0');
    } else {
        // Blank fields hold the columns, so a line without an ILS is as long as one with it.
        b.Text(apt::kIlsFreq, "");
        b.Text(apt::kIlsCourse, "");
    }
    return b.Take();
}

namespace {
// Appends the four leading fields that nav.txt and fix.txt share, and leaves the builder open for
// more. The empty string returned only signals success; the text itself is in b.
std::optional<std::string> PointLine(const std::string& ident, const std::string& name, LatLon p,
                                     std::string& why, bool& nameCut, LineBuilder& b) {
    if (ident.empty() || !Fits(ident, nav::kIdent)) {
        why = Format("identifiers longer than %d characters", nav::kIdent.width);
        return std::nullopt;
    }
    nameCut = !Fits(name, nav::kName);
    b.Text(nav::kIdent, ident);
    b.Text(nav::kName, name);
    if (!b.Right(nav::kLat, Degrees(p.lat)) || !b.Right(nav::kLon, Degrees(p.lon))) {
        why = "positions out of range";
        return std::nullopt;
    }
    return std::string();
}
}  // namespace

std::optional<std::string> NavLine(const NavaidRecord& r, std::string& why, bool& nameCut) {
    LineBuilder b;
    if (!PointLine(r.ident, r.name, r.position, why, nameCut, b)) return std::nullopt;
    // Checked beforehand because Text cuts without telling, which would turn the frequency into
    // another one.
    if (!Fits(r.frequency, nav::kFreq)) {
        why = "frequencies too long for their field";
        return std::nullopt;
    }
    b.Text(nav::kFreq, r.frequency);
    b.Text(nav::kKind, r.kind);
    return b.Take();
}

std::optional<std::string> NavDeclinationLine(const std::string& navLine, double declination,
                                              std::string& why) {
    // Must precede fmod, which makes NaN of an infinity; NaN would pass both comparisons below and
    // be written as text.
    if (!std::isfinite(declination)) {
        why = "declinations that are not numbers";
        return std::nullopt;
    }
    // Sources write a west declination as 352.1 as well as -7.9.
    declination = std::fmod(declination, 360.0);
    // fmod keeps the sign, so both directions need a turn: 352.1 becomes -7.9 and -190 becomes
    // 170.
    if (declination > 180.0) declination -= 360.0;
    // The equal sign sends -180 to 180, so that the half circle has one form.
    if (declination <= -180.0) declination += 360.0;
    LineBuilder b;
    // The whole navaid line goes in as a single field as wide as itself, hence unchanged.
    b.Text(Column{1, Length(navLine)}, navLine);
    b.Right(navdecl::kDeclination, FormatFixedNoNegativeZero("%.1f", declination));
    return b.Take();
}

std::optional<std::string> FixLine(const FixRecord& r, std::string& why, bool& nameCut) {
    LineBuilder b;
    if (!PointLine(r.ident, r.name, r.position, why, nameCut, b)) return std::nullopt;
    return b.Take();
}

namespace {
// A name or identifier with a control character would break the line.
bool Plain(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}
}  // namespace

bool AirwayNameFits(const std::string& name, std::string& why) {
    if (name.empty() || !Fits(name, awy::kName)) {
        why = Format("airways with a name longer than %d characters", awy::kName.width);
        return false;
    }
    // One that begins with ";" would make the line a comment.
    if (!Plain(name) || name[0] == ';') {
        why = "airways with a control character or a \";\" first in their name";
        return false;
    }
    return true;
}

std::optional<std::string> AirwayLine(const AirwaySegmentRecord& r, std::string& why) {
    if (!AirwayNameFits(r.airway, why)) return std::nullopt;
    if (!Plain(r.from.ident) || !Plain(r.to.ident)) {
        why = "airway segments with a control character in an identifier";
        return std::nullopt;
    }
    if (r.from.ident.empty() || !Fits(r.from.ident, awy::kFromIdent) || r.to.ident.empty() ||
        !Fits(r.to.ident, awy::kToIdent)) {
        why = Format("airway segments with an identifier longer than %d characters",
                     awy::kFromIdent.width);
        return std::nullopt;
    }
    // Checked before the zero padding below, which would turn -5 into "0-5" in a field three wide.
    if (r.baseHundredsFt < 0 || r.baseHundredsFt > 999 || r.topHundredsFt < 0 ||
        r.topHundredsFt > 999) {
        why = "airway segments with a level out of range";
        return std::nullopt;
    }
    LineBuilder b;
    b.Text(awy::kName, r.airway);
    auto point = [&](const AirwayPointRecord& p, Column ident, Column lat, Column lon,
                     Column kind) {
        b.Text(ident, p.ident);
        if (!b.Right(lat, Degrees(p.position.lat)) || !b.Right(lon, Degrees(p.position.lon)))
            return false;
        b.Text(kind, p.kind);
        return true;
    };
    // The from point must be written before the to point, as the builder only moves right; ||
    // keeps that order and stops at the first failure.
    if (!point(r.from, awy::kFromIdent, awy::kFromLat, awy::kFromLon, awy::kFromKind) ||
        !point(r.to, awy::kToIdent, awy::kToLat, awy::kToLon, awy::kToKind)) {
        why = "airway segments with a position out of range";
        return std::nullopt;
    }
    b.Text(awy::kDirection, r.oneWay ? "F" : "N");
    b.Text(awy::kLevel, r.high ? "H" : "L");
    b.Right(awy::kBase, Format("%d", r.baseHundredsFt), '0');
    b.Right(awy::kTop, Format("%d", r.topHundredsFt), '0');
    return b.Take();
}

}  // namespace volmira::volnav
