/*
 * Decides by plain ASCII rules which strings may be names, and quotes rejected ones for messages.
 * The dotted check applies the identifier rule to each part, and the property and value checks
 * then exclude keywords in any letter case.
 */
#include "toolkit/persistence/stream/names.h"

#include <array>

namespace tk::stream {

namespace {
bool isStartChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isNameChar(char c) {
  return isStartChar(c) || (c >= '0' && c <= '9');
}
// Folds only A to Z, so the result does not vary with the locale.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isPlainIdentifier(std::string_view s) {
  if (s.empty() || !isStartChar(s.front())) return false;
  for (char c : s)
    if (!isNameChar(c)) return false;
  return true;
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (equalsIgnoringCase(s, w)) return true;
  return false;
}
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string quotedName(std::string_view name) {
  // A name of 64 bytes is shown whole; one of 65 is cut to 32.
  constexpr std::size_t longest = 64, kept = 32;
  const bool cut = name.size() > longest;
  std::string out = "'";
  for (char c : cut ? name.substr(0, kept) : name) {
    // Where char is signed, a byte such as 0xE9 would be negative; the cast makes it print as
    // #233.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127)
      out += c;
    else
      out += "#" + std::to_string(b);
  }
  return cut ? out + "...' (" + std::to_string(name.size()) + " bytes)" : out + "'";
}

bool isIdentifier(std::string_view s) {
  return s.size() <= maxNameLength && isPlainIdentifier(s);
}

bool isDottedIdentifier(std::string_view s) {
  if (s.size() > maxNameLength) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    // An empty part fails here, which rules out "", "A..B" and a leading or trailing dot.
    if (!isPlainIdentifier(s.substr(start, dot == std::string_view::npos ? dot : dot - start)))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool isPropertyName(std::string_view s) {
  // The keywords are compared with the whole name: "END" is refused, "Form1.End" is accepted.
  return isDottedIdentifier(s) && !isOneOf(s, {"object", "end"});
}

bool isIdentifierValue(std::string_view s) {
  return isDottedIdentifier(s) && !isOneOf(s, {"true", "false", "nil", "null", "object", "end"});
}

}  // namespace tk::stream
