/*
 * Converts stored floating-point bytes to decimal text and back without losing a bit. Printing
 * rejects non-finite patterns, takes the shortest decimal and parses it again, giving text only if
 * the result equals the original. Parsing checks a strict syntax first and then leaves rounding
 * and range to the library. Currency stays apart from this: it is a 64-bit count of
 * ten-thousandths, handled in integer arithmetic throughout.
 */
#include "toolkit/persistence/stream/floating.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace tk::stream {

namespace {

// True where long double is the x87 80-bit format. A 64-bit double fails on both figures, and a
// 128-bit quad has the same exponent range but 113 digits.
constexpr bool extendedIsNative = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384;

template <class T>
T loadRaw(const Floating& f) {
  T v{};
  std::memcpy(&v, f.raw.data(), sizeof(T));
  return v;
}

template <class T>
Floating storeRaw(FloatKind kind, T v) {
  Floating f;
  f.kind = kind;
  std::memcpy(f.raw.data(), &v, sizeof(T));
  return f;
}

// Assembles the value by shifts, so the result does not depend on the machine's byte order.
std::uint64_t le64(const Floating& f, std::size_t at = 0) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v |= std::uint64_t{f.raw[at + i]} << (8 * i);
  return v;
}

// Finite values in the format's canonical encodings only (normal, zero, denormal).
bool isPlainExtended(const Floating& f) {
  // Bytes 8 and 9 hold the sign and a 15-bit exponent; the mask drops the sign. Unlike single and
  // double, this format stores the leading mantissa bit, in the top of byte 7. For 1.0 the
  // exponent is 0x3FFF and that bit is set, so it passes.
  const unsigned exponent = (unsigned{f.raw[9]} << 8 | f.raw[8]) & 0x7FFF;
  const bool integerBit = (f.raw[7] & 0x80) != 0;
  // Zero and denormals must have the bit clear. With any other exponent it must be set, and 0x7FFF
  // marks infinities and NaNs.
  if (exponent == 0) return !integerBit;
  return exponent != 0x7FFF && integerBit;
}

// The exponent is the low seven bits of byte 3 and the top bit of byte 2; all eight set means
// infinity or NaN. Infinity ends in 80 7F and is refused.
bool isFiniteSingle(const Floating& f) {
  return ((f.raw[3] & 0x7F) != 0x7F) || ((f.raw[2] & 0x80) == 0);
}
bool isFiniteDouble(const Floating& f) {
  return ((le64(f) >> 52) & 0x7FF) != 0x7FF;
}

// Turns "5" into "5.0" but leaves "1e+20" alone, as the exponent already sets it apart from an
// integer.
void markAsFloat(std::string& s) {
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
}

template <class T>
std::optional<std::string> shortestDecimal(T v) {
  char buf[64];
  // Without a precision argument, to_chars gives the shortest text that reads back to the same
  // value.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  if (r.ec != std::errc{}) return std::nullopt;
  std::string s(buf, r.ptr);
  markAsFloat(s);
  return s;
}

// Strict decimal syntax: optional '-', digits, optional '.' digits, optional exponent.
bool isDecimalSyntax(std::string_view t, bool allowExponent) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  // Advances the shared position and fails on an empty run, which is why ".5", "5." and "1e" are
  // all refused.
  auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (allowExponent && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

template <class T>
std::optional<T> parseDecimal(std::string_view t) {
  // This also keeps out "inf" and "nan", which from_chars would accept.
  if (!isDecimalSyntax(t, true)) return std::nullopt;
  T v{};
#ifdef _WIN32
  // The mingw runtime's from_chars reads long double through double, so values beyond double's
  // range fail; its strtold reads the 80-bit format in full. The syntax is checked above, so
  // nothing the C locale would read differently gets here.
  if constexpr (std::is_same_v<T, long double>) {
    // strtold needs a terminated string, which a view does not promise.
    const std::string text(t);
    char* end = nullptr;
    // strtold sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    v = std::strtold(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return v;
  }
#endif
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc{} || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// Reads the digits as one integer scaled by 10000. "-1.5" pushes 1 and 5, then three padding
// zeros, reaching 15000, and returns -15000.
std::optional<std::int64_t> parseCurrency(std::string_view t) {
  if (!isDecimalSyntax(t, false)) return std::nullopt;
  const bool negative = t.front() == '-';
  if (negative) t.remove_prefix(1);
  const std::size_t dot = t.find('.');
  const std::string_view whole = t.substr(0, dot);
  std::string_view fraction =
      dot == std::string_view::npos ? std::string_view{} : t.substr(dot + 1);
  // Extra digits are refused rather than rounded, even when they are zeros.
  if (fraction.size() > 4) return std::nullopt;
  // Magnitude in 1/10000 units, kept unsigned so that the most negative value fits.
  constexpr std::uint64_t limit = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  auto push = [&](char c) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests whether magnitude * 10 + d would pass the limit before computing it, so the product
    // cannot wrap.
    if (magnitude > (limit - d) / 10) return false;
    magnitude = magnitude * 10 + d;
    return true;
  };
  for (char c : whole)
    if (!push(c)) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i)
    if (!push(i < fraction.size() ? fraction[i] : '0')) return std::nullopt;
  // 2^63 fits only as a negative number.
  if (!negative && magnitude == limit) return std::nullopt;
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::string currencyToDecimal(std::int64_t v) {
  const bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the most negative value, whose magnitude has no
  // signed counterpart.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string s = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000);
  // The remainder loses its leading zeros in to_string: 10500 gives 1 and "500", padded to "0500"
  // and trimmed to "05", hence "1.05". Without the padding it would read "1.5".
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) s += "." + fraction;
  return s;
}

// Accepts the text only if floatFromDecimal rebuilds an equal value from it; an empty result tells
// the caller that no exact decimal is available.
std::optional<std::string> checkedRoundTrip(const Floating& value,
                                            std::optional<std::string> text) {
  if (!text) return std::nullopt;
  const auto back = floatFromDecimal(*text, value.kind);
  if (!back || !(*back == value)) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> floatToDecimal(const Floating& value) {
  switch (value.kind) {
    case FloatKind::Currency:
      // Needs no round-trip check, because integer division and remainder lose nothing.
      return currencyToDecimal(static_cast<std::int64_t>(le64(value)));
    case FloatKind::Single:
      if (!isFiniteSingle(value)) return std::nullopt;
      return checkedRoundTrip(value, shortestDecimal(loadRaw<float>(value)));
    case FloatKind::Date:
      if (!isFiniteDouble(value)) return std::nullopt;
      return checkedRoundTrip(value, shortestDecimal(loadRaw<double>(value)));
    case FloatKind::Extended:
      if constexpr (extendedIsNative) {
        if (!isPlainExtended(value)) return std::nullopt;
        long double v{};
        // Ten bytes are the whole stored value; a long double usually occupies more, and its
        // padding stays out of the copy.
        std::memcpy(&v, value.raw.data(), 10);
        return checkedRoundTrip(value, shortestDecimal(v));
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Floating> floatFromDecimal(std::string_view text, FloatKind kind) {
  switch (kind) {
    case FloatKind::Currency:
      if (const auto v = parseCurrency(text)) return Floating::currency(*v);
      return std::nullopt;
    case FloatKind::Single:
      if (const auto v = parseDecimal<float>(text)) return Floating::single(*v);
      return std::nullopt;
    case FloatKind::Date:
      if (const auto v = parseDecimal<double>(text)) return Floating::date(*v);
      return std::nullopt;
    case FloatKind::Extended:
      // May still be empty after a successful parse, as Floating::extended gives nothing where
      // long double has another format.
      if (const auto v = parseDecimal<long double>(text)) return Floating::extended(*v);
      return std::nullopt;
  }
  return std::nullopt;
}

Floating Floating::single(float v) {
  return storeRaw(FloatKind::Single, v);
}
Floating Floating::date(double v) {
  return storeRaw(FloatKind::Date, v);
}
// The argument is already scaled: 15000 stands for 1.5. The bytes go lowest first, the order le64
// reads.
Floating Floating::currency(std::int64_t tenThousandths) {
  Floating f;
  f.kind = FloatKind::Currency;
  for (std::size_t i = 0; i < 8; ++i)
    f.raw[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(tenThousandths) >> (8 * i));
  return f;
}

std::optional<Floating> Floating::extended(long double v) {
  if constexpr (extendedIsNative) {
    Floating f;
    f.kind = FloatKind::Extended;
    std::memcpy(f.raw.data(), &v, 10);
    return f;
  }
  return std::nullopt;
}

// May lose precision, unlike the decimal text. A single or date NaN or infinity passes through,
// whereas an extended one gives an empty result.
std::optional<double> Floating::toDouble() const {
  switch (kind) {
    case FloatKind::Currency:
      return static_cast<double>(static_cast<std::int64_t>(le64(*this))) / 10000.0;
    case FloatKind::Single:
      return static_cast<double>(loadRaw<float>(*this));
    case FloatKind::Date:
      return loadRaw<double>(*this);
    case FloatKind::Extended:
      if constexpr (extendedIsNative) {
        if (!isPlainExtended(*this)) return std::nullopt;
        long double v{};
        std::memcpy(&v, raw.data(), 10);
        constexpr long double largest = std::numeric_limits<double>::max();
        // Compared before the cast, since converting a value outside double's range is undefined.
        // Such values become an infinity of the same sign.
        if (v > largest || v < -largest)
          return v > 0 ? std::numeric_limits<double>::infinity()
                       : -std::numeric_limits<double>::infinity();
        return static_cast<double>(v);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tk::stream
