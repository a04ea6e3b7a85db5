/*
 * Turns the bytes of a plan file into a tree of XmlElement values in two steps. ToUtf8 settles the
 * encoding from byte order marks, zero bytes and the XML declaration; ParseXml then runs a Parser
 * over text that must already be UTF-8. The parser is a recursive descent over one string, and its
 * position and line number move together, so that an error can name its line. The first fault ends
 * the parse with a PlanFormatError, and no partial tree is returned.
 */
#include "volnav/xml.h"

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"

namespace volmira::volnav {

// Searches the direct children only. The pointer leads into `children`, so it holds only while
// this element lives and that vector is not changed.
const XmlElement* XmlElement::Child(const std::string& childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// A missing child and one with blank text give the same empty string; a caller that must tell them
// apart uses Child.
std::string XmlElement::ChildText(const std::string& childName) const {
    const XmlElement* c = Child(childName);
    return c ? Trim(c->text) : std::string();
}

// The parser keeps an attribute given twice as two entries, and the first wins here. The value
// comes back untrimmed.
std::string XmlElement::Attribute(const std::string& attributeName) const {
    for (const auto& [n, v] : attributes)
        if (n == attributeName) return v;
    return {};
}

namespace {

// Holds a reference to the text, not a copy, so the string must outlive the parser. The reading
// methods start at i_ and leave it just past what they read, except Text, which stops on the
// closing character.
class Parser {
  public:
    explicit Parser(const std::string& s) : s_(s) {}

    XmlElement Document() {
        Misc();
        if (!At("<")) Fail("no root element");
        XmlElement root = Element(0);
        Misc();
        // A second root element ends up here too, since Misc passes over neither text nor
        // elements.
        if (i_ < s_.size()) Fail("text after the root element");
        return root;
    }

  private:
    // Element calls itself for each child, so this bounds the use of the stack. The root has depth
    // 0: an element 64 levels below it is still read, one at 65 fails.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void Fail(const std::string& what) { throw PlanFormatError(line_, what); }
    // At the end of the text there is nothing left to compare and the result is false. Past the
    // end compare would throw, but Advance never moves i_ beyond the size.
    bool At(const char* t) const {
        return s_.compare(i_, std::char_traits<char>::length(t), t) == 0;
    }
    // The one place that moves i_, so that line_ counts each '\n' passed; a CR LF pair counts
    // once.
    void Advance(size_t n = 1) {
        for (size_t k = 0; k < n && i_ < s_.size(); ++k)
            if (s_[i_++] == '\n') ++line_;
    }
    void SkipBlanks() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            Advance();
    }
    void SkipPast(const char* end, const char* what) {
        // i_ has not moved yet when the end is missing, so the error names the line where the
        // construct opens.
        size_t at = s_.find(end, i_);
        if (at == std::string::npos) Fail(std::string(what) + " not closed");
        Advance(at - i_ + std::char_traits<char>::length(end));
    }
    // Blanks, comments, processing instructions and a document type before or after the root.
    void Misc() {
        for (;;) {
            SkipBlanks();
            if (At("<?"))
                SkipPast("?>", "a processing instruction");
            else if (At("<!--"))
                SkipPast("-->", "a comment");
            else if (At("<!DOCTYPE"))
                SkipDocumentType();
            else
                return;
        }
    }
    // The document type is passed over, its declarations with it (an internal subset in "[ ]"
    // may hold ">" in its declarations and quoted texts): entities are never declared or read.
    void SkipDocumentType() {
        // The quote character that is open, or 0. In `<!DOCTYPE r [<!ENTITY a "x>y">]>` the first
        // ">" is inside quotes and the second inside the subset, so only the third ends the
        // document type.
        char quote = 0;
        bool inSubset = false;
        for (Advance(9); i_ < s_.size(); Advance()) {
            char c = s_[i_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            } else if (c == '>' && !inSubset) {
                Advance();
                documentType_ = true;
                return;
            }
        }
        Fail("the document type (DOCTYPE) not closed");
    }
    // Lists what ends a name rather than what may stand in one, so prefixes with a colon and the
    // bytes of non-ASCII letters pass unchanged.
    static bool NameChar(char c) {
        return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' ||
                 c == '=' || c == '<' || c == '"' || c == '\'');
    }
    std::string Name() {
        size_t start = i_;
        while (i_ < s_.size() && NameChar(s_[i_]))
            Advance();
        if (i_ == start) Fail("a name is missing");
        return s_.substr(start, i_ - start);
    }
    // Character data up to `stop`, with the references replaced.
    void Text(std::string& out, char stop) {
        // An attribute value ends only at its own quote and may hold a "<". Reaching the end of
        // the text is no error here: both callers test for it afterwards.
        while (i_ < s_.size() && s_[i_] != stop && !(stop == '<' && s_[i_] == '<')) {
            if (s_[i_] != '&') {
                out += s_[i_];
                Advance();
                continue;
            }
            size_t semi = s_.find(';', i_);
            // The semicolon of "&#x10FFFF;" stands 9 characters after the "&", so 12 leaves room
            // for a few leading zeros. The limit also keeps a stray "&" from pairing with a
            // semicolon far away.
            if (semi == std::string::npos || semi - i_ > 12)
                Fail("a character reference without \";\"");
            std::string ref = s_.substr(i_ + 1, semi - i_ - 1);
            Advance(semi - i_ + 1);
            if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "amp")
                out += '&';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                // For "&#xE9;" the digits are "E9": 14, then 14 * 16 + 9 = 233, which is U+00E9.
                uint32_t cp = 0;
                bool hex = ref[1] == 'x' || ref[1] == 'X';
                std::string digits = ref.substr(hex ? 2 : 1);
                if (digits.empty()) Fail("an empty character reference");
                for (char c : digits) {
                    int d = c >= '0' && c <= '9'          ? c - '0'
                            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                          : -1;
                    if (d < 0) Fail("a bad character reference");
                    cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
                    // Tested after every digit, so cp cannot overflow: it is at most 0x10FFFF
                    // before the next digit, and 16 times that plus 15 still fits 32 bits.
                    if (cp > 0x10FFFF) Fail("a bad character reference");
                }
                AppendUtf8(out, cp);
            } else {
                Fail("an unknown reference &" + ref + ";" +
                     (documentType_ ? " (the document type, DOCTYPE, where it would be declared, "
                                      "is not read)"
                                    : ""));
            }
        }
    }
    XmlElement Element(int depth) {
        if (depth > kMaxDepth) Fail("elements nested too deep");
        XmlElement e;
        // Taken before the "<" is passed, so a tag spread over several lines is known by its
        // first.
        e.line = line_;
        Advance();  // '<'
        e.name = Name();
        for (;;) {
            SkipBlanks();
            if (At("/>")) {
                Advance(2);
                return e;
            }
            if (At(">")) {
                Advance();
                break;
            }
            if (i_ >= s_.size()) Fail("element <" + e.name + "> not closed");
            std::string attr = Name();
            SkipBlanks();
            if (!At("=")) Fail("attribute " + attr + " without a value");
            Advance();
            SkipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\''))
                Fail("attribute value without quotes");
            char quote = s_[i_];
            Advance();
            std::string value;
            Text(value, quote);
            if (i_ >= s_.size()) Fail("attribute value not closed");
            Advance();
            e.attributes.emplace_back(attr, value);
        }
        for (;;) {
            // Appends, so the text around children and comments runs together: "a<b/>c" gives
            // "ac", and where the child stood is not kept.
            Text(e.text, '<');
            if (i_ >= s_.size()) Fail("element <" + e.name + "> not closed");
            if (At("</")) {
                Advance(2);
                std::string end = Name();
                if (end != e.name) Fail("</" + end + "> closes <" + e.name + ">");
                SkipBlanks();
                if (!At(">")) Fail("end tag without \">\"");
                Advance();
                return e;
            }
            // These forms must be tested before a child is tried: NameChar accepts "!" and "?", so
            // a comment would otherwise be read as an element named "!--".
            if (At("<!--"))
                SkipPast("-->", "a comment");
            else if (At("<![CDATA[")) {
                size_t at = s_.find("]]>", i_);
                if (at == std::string::npos) Fail("CDATA not closed");
                // The 9 is the length of "<![CDATA[". The content is taken as it stands, so
                // "&amp;" inside stays five characters.
                e.text += s_.substr(i_ + 9, at - i_ - 9);
                Advance(at - i_ + 3);
            } else if (At("<?"))
                SkipPast("?>", "a processing instruction");
            else
                e.children.push_back(Element(depth + 1));
        }
    }

    const std::string& s_;
    size_t i_ = 0;
    int64_t line_ = 1;
    bool documentType_ = false;
};

}  // namespace

XmlElement ParseXml(const std::string& utf8) {
    return Parser(utf8).Document();
}

namespace {

// UTF-16 from byte `from` on, little- or big-endian, as UTF-8; an unpaired surrogate becomes
// U+FFFD.
std::string FromUtf16(const std::string& b, size_t from, bool le) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        uint32_t a = static_cast<unsigned char>(b[i]), c = static_cast<unsigned char>(b[i + 1]);
        return le ? a | (c << 8) : (a << 8) | c;
    };
    // Works on whole units of two bytes; an odd byte at the end is dropped.
    for (size_t i = from; i + 1 < b.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // passes the low half, which would otherwise come out as U+FFFD.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// The encoding that an XML declaration at the start of the text names, upper case; empty when
// there is no declaration or it names none.
std::string DeclaredEncoding(const std::string& t) {
    size_t start = t.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || t.compare(start, 5, "<?xml") != 0) return {};
    size_t end = t.find("?>", start);
    if (end == std::string::npos) return {};
    // The search is confined to the declaration, so the word "encoding" further down in the
    // document is not taken for it.
    std::string declaration = t.substr(start, end - start);
    size_t at = declaration.find("encoding");
    if (at == std::string::npos) return {};
    size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string::npos) return {};
    size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string::npos) return {};
    return Upper(Trim(declaration.substr(quote + 1, close - quote - 1)));
}

}  // namespace

std::string ToUtf8(const std::string& b) {
    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) return b.substr(3);
    if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') return FromUtf16(b, 2, true);
    if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') return FromUtf16(b, 2, false);
    // Without a byte order mark the first characters tell: "<?" is 3C 00 3F 00 in UTF-16LE,
    // 00 3C 00 3F in UTF-16BE, and has three zero bytes to a character in UTF-32.
    if (b.size() >= 4) {
        const bool z0 = b[0] == 0, z1 = b[1] == 0, z2 = b[2] == 0, z3 = b[3] == 0;
        if ((z0 && z1 && z2 && !z3) || (!z0 && z1 && z2 && z3))
            throw PlanFormatError(1,
                                  "the file is in UTF-32: volnav reads UTF-8, UTF-16, "
                                  "ISO-8859-1 and windows-1252");
        // Alternating zero bytes show that the first two characters are ASCII in UTF-16. There is
        // no mark to pass over, so the conversion starts at byte 0.
        if (!z0 && z1 && !z2 && z3) return FromUtf16(b, 0, true);
        if (z0 && !z1 && z2 && !z3) return FromUtf16(b, 0, false);
    }
    const std::string encoding = DeclaredEncoding(b);
    if (encoding.empty() || encoding == "UTF-8" || encoding == "UTF8" || encoding == "US-ASCII" ||
        encoding == "ASCII" || encoding.rfind("UTF-16", 0) == 0)
        return b;  // UTF-16 declared in an 8-bit file: the declaration is wrong, UTF-8 it is
    // ISO-8859-1 shares the windows-1252 conversion: the two differ only in the bytes 80 to 9F,
    // which are control characters in the former.
    if (encoding == "ISO-8859-1" || encoding == "ISO8859-1" || encoding == "LATIN1" ||
        encoding == "LATIN-1" || encoding == "WINDOWS-1252" || encoding == "CP1252")
        return Cp1252ToUtf8(b);
    throw PlanFormatError(1, "the file is in the encoding " + encoding +
                                 " (its XML declaration says so): volnav reads UTF-8, UTF-16, "
                                 "ISO-8859-1 and windows-1252");
}

}  // namespace volmira::volnav
