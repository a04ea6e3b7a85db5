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

// The bytes of a plan file as UTF-8: UTF-16 (with its byte order mark, or without, told by the
// zero bytes of its first characters), ISO-8859-1 and windows-1252 where an XML declaration names
// them (converted), UTF-8 without its mark. Throws PlanFormatError for an encoding volnav does
// not read (UTF-32, or another that the declaration names), with that encoding.
std::string ToUtf8(const std::string& bytes);

}  // namespace volmira::volnav
