#pragma once
// Which strings may stand as names in a stored definition. The binary reader, the text parser,
// the writer and the printer share these rules so that every accepted tree prints and reads back.

#include <string_view>

namespace tk::stream {

// Letter or '_' first, then letters, digits, '_'; at most 255 bytes (a short string).
bool isIdentifier(std::string_view s);
// One or more identifiers joined by '.', at most 255 bytes: "HorzScrollBar.Page", "Form1.Button1".
bool isDottedIdentifier(std::string_view s);
// A property name: dotted, and not "object" or "end" (which open and close objects in text).
bool isPropertyName(std::string_view s);
// An identifier value: dotted, and not a keyword of the text form ("True", "False", "nil",
// "Null", "object", "end").
bool isIdentifierValue(std::string_view s);
// ASCII case-insensitive equality, the rule for keywords.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tk::stream
