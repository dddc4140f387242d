#pragma once
// Which strings may stand as names in a stored definition. The binary reader, the text parser,
// the writer and the printer share these rules so that every accepted tree prints and reads back.

#include <cstddef>
#include <string>
#include <string_view>

namespace tk::stream {

// The longest name a definition holds (a short string).
constexpr std::size_t maxNameLength = 255;

// Letter or '_' first, then letters, digits, '_'; at most 255 bytes (a short string).
bool isIdentifier(std::string_view s);
// One or more identifiers joined by '.', at most 255 bytes: "HorzScrollBar.Page", "Form1.Button1".
bool isDottedIdentifier(std::string_view s);
// A property name: dotted, and not "object" or "end" (which open and close objects in text).
bool isPropertyName(std::string_view s);
// An identifier value: dotted, and not a keyword of the text form ("True", "False", "nil",
// "Null", "object", "end").
bool isIdentifierValue(std::string_view s);
// A name in single quotes for a message: bytes outside printable ASCII as #n, and a name
// longer than 64 bytes cut to its first 32 and its length: 'Abc...' (65536 bytes).
std::string quotedName(std::string_view name);
// ASCII case-insensitive equality, the rule for keywords.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tk::stream
