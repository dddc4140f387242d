/*
 * Counts the elements of a definition by kind against its limits and words the message for an
 * excess.
 */
#include "toolkit/persistence/stream/limits.h"

namespace tk::stream {

std::size_t Tally::limit(Kind kind) const {
  switch (kind) {
    case Objects:
      return limits_.maxObjects;
    case Items:
      return limits_.maxItems;
    case Values:
      return limits_.maxValues;
  }
  return 0;
}

// Counts before comparing: with a limit of 2, the third call is the first to return false.
bool Tally::add(Kind kind) {
  return ++counts_[kind] <= limit(kind);
}

std::string Tally::overLimit(Kind kind) const {
  static const char* const names[] = {"objects", "collection items", "values"};
  return "more than " + std::to_string(limit(kind)) + " " + names[kind] +
         " in one definition; no form needs that many";
}

}  // namespace tk::stream
