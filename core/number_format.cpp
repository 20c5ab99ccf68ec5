/*
 * Writes a real with at most 15 significant digits. The value becomes fifteen digits and a decimal
 * exponent, by one multiplication where the rounding is clear and through snprintf otherwise; the
 * exponent then chooses between scientific form, a fraction below 1 and plain digits.
 * appendGeneral and generalLength make the same choices separately, so a change to the written
 * form must be made in both.
 */
#include "core/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace korvalen {

namespace {

constexpr int kDigits = 15;

// Powers of ten that long double holds exactly (5^27 < 2^64).
constexpr std::array<long double, 28> kPowers = [] {
  std::array<long double, 28> p{};
  long double v = 1;
  for (auto& e : p) {
    e = v;
    v *= 10;
  }
  return p;
}();

struct Decimal {
  std::uint64_t digits;  // kDigits digits, the first one not 0
  int exponent;          // of the first digit
};

// Correctly rounded to kDigits digits. Scaling by an exact power of ten rounds once,
// within 1e-4 of the integer part; a value that close to halfway is left to the C
// library, which rounds the binary value exactly.
bool scaleQuickly(long double v, Decimal& out) {
  // Looks for the e with 10^e <= v < 10^(e + 1): 1234.5 gives 3, and 0.05 gives -2, as 0.05 * 100
  // is the first product to reach 1.
  int e = 0;
  if (v >= 1) {
    while (e < kDigits && v >= kPowers[static_cast<std::size_t>(e) + 1])
      ++e;
  } else {
    while (e > -13 && v * kPowers[static_cast<std::size_t>(-e)] < 1)
      --e;
  }
  const int shift = kDigits - 1 - e;
  // At 15 or -13 the search stopped at its limit, perhaps short of the true exponent, so those
  // values go the exact way.
  if (shift < 0 || shift > 27 || e >= kDigits || e <= -13) return false;
  const long double scaled = v * kPowers[static_cast<std::size_t>(shift)];
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5L) < 1e-3L) return false;
  auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
  // So 9.9999999999999996 scales to 999999999999999.96, rounds to 10^15 and leaves as 10^14 with
  // exponent 1, which is 10.
  if (digits >= 1'000'000'000'000'000u) {  // rounded up to the next power of ten
    digits /= 10;
    ++e;
  }
  if (digits < 100'000'000'000'000u) return false;  // the exponent was misjudged at a boundary
  out = {digits, e};
  return true;
}

Decimal scaleExactly(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", kDigits - 1, v);  // d.ddddddddddddddde+XX
  std::uint64_t digits = 0;
  const char* p = text;
  // Taking digits alone skips the decimal point, whatever character the locale has for it.
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  return {digits, static_cast<int>(std::strtol(p + 1, nullptr, 10))};
}

}  // namespace

void appendGeneral(std::string& out, long double value, char separator) {
  // Negative zero compares equal too, and so is written without a sign.
  if (value == 0) {
    out += '0';
    return;
  }
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (value < 0) {
    out += '-';
    value = -value;
  }
  if (std::isinf(value)) {
    out += "INF";
    return;
  }
  Decimal d{};
  if (!scaleQuickly(value, d)) d = scaleExactly(value);

  char digits[kDigits + 1];
  std::snprintf(digits, sizeof digits, "%015llu", static_cast<unsigned long long>(d.digits));
  int count = kDigits;
  while (count > 1 && digits[count - 1] == '0')
    --count;

  // The exponent is the one after rounding: 999999999999999.9 becomes 10^15 and is written 1E15,
  // not as sixteen plain digits.
  if (d.exponent < -4 || d.exponent >= kDigits) {
    out += digits[0];
    if (count > 1) {
      out += separator;
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    out += std::to_string(d.exponent);
    return;
  }
  // For 0.0012 the exponent is -3, so two zeros stand between the separator and the digits 12.
  if (d.exponent < 0) {
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
    return;
  }
  const int whole = d.exponent + 1;
  // Stripped zeros that belong to the whole part come back here: 1200 has the digits 12 and four
  // places, so two zeros follow.
  if (count <= whole) {
    out.append(digits, static_cast<std::size_t>(count));
    out.append(static_cast<std::size_t>(whole - count), '0');
    return;
  }
  out.append(digits, static_cast<std::size_t>(whole));
  out += separator;
  out.append(digits + whole, static_cast<std::size_t>(count - whole));
}

std::size_t generalLength(long double value) {
  if (value == 0) return 1;
  if (std::isnan(value)) return 3;
  std::size_t sign = 0;
  if (value < 0) {
    sign = 1;
    value = -value;
  }
  if (std::isinf(value)) return sign + 3;
  Decimal d{};
  if (!scaleQuickly(value, d)) d = scaleExactly(value);
  int count = kDigits;  // digits written: trailing zeros are not
  // Strips zeros by division where appendGeneral looks at characters; both stop at one digit.
  for (std::uint64_t digits = d.digits; count > 1 && digits % 10 == 0; digits /= 10)
    --count;
  std::size_t length = 0;
  if (d.exponent < -4 || d.exponent >= kDigits) {
    // The separator makes up for the digit already counted: 2.5E20 is 1 + 2 + 1 + 2 = 6 long.
    length = 1 + (count > 1 ? static_cast<std::size_t>(count) : 0) + 1 +
             std::to_string(d.exponent).size();
  } else if (d.exponent < 0) {
    length = 2 + static_cast<std::size_t>(-d.exponent - 1) + static_cast<std::size_t>(count);
  } else {
    const int whole = d.exponent + 1;
    // A whole number is as long as its places, 4 for 1200; otherwise the separator adds one, 4 for
    // 12.5.
    length = count <= whole ? static_cast<std::size_t>(whole) : static_cast<std::size_t>(count) + 1;
  }
  return sign + length;
}

std::string formatGeneral(long double value, char separator) {
  std::string out;
  appendGeneral(out, value, separator);
  return out;
}

}  // namespace korvalen
