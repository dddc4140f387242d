#pragma once
// Exact decimal text for stored floating-point values. A value prints as a decimal only when that
// decimal reads back to the very same bytes; anything else (NaN, infinity, extended patterns the
// machine cannot hold) is written as its raw bytes by the text printer.

#include "toolkit/persistence/stream/stored_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace tk::stream {

// The shortest decimal that reads back to the same bytes, or empty. Extended, single and date
// always contain '.' or 'e' (so they never look like an integer); currency may be "5".
std::optional<std::string> floatToDecimal(const Floating& value);

// Reads a decimal ("-1.5", "2.5e-3"; currency: up to four fraction digits, no exponent) into the
// given kind. Empty when the text is malformed or the value does not fit the kind.
std::optional<Floating> floatFromDecimal(std::string_view text, FloatKind kind);

}  // namespace tk::stream
