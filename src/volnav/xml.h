// The small part of XML that plan files use: elements with attributes and text, comments,
// processing instructions, CDATA, the predefined and numeric character references. Every
// element remembers its line, so that an error can name it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace volmira::volnav {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the character data directly inside, in UTF-8
    std::vector<XmlElement> children;
    int64_t line = 0;

    const XmlElement* Child(const std::string& childName) const;  // the first of that name
    std::string ChildText(const std::string& childName) const;    // trimmed; empty when missing
    std::string Attribute(const std::string& attributeName) const;
};

// The root element of a UTF-8 document. Throws PlanFormatError with the line of the fault.
XmlElement ParseXml(const std::string& utf8);

// UTF-16 text (with its byte order mark) as UTF-8; other text comes back without a UTF-8 mark.
std::string ToUtf8(const std::string& bytes);

}  // namespace volmira::volnav
