/*
 * Checks the text formatGeneral writes for a long double with a given decimal separator, and that
 * generalLength gives the size of that text. Fixed examples pin the exact text, a list of extreme
 * values compares the two functions with each other, and seeded random values are compared with
 * snprintf's output, which reference rewrites to the same exponent style.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/number_format.h"

namespace korvalen {
namespace {

struct Case {
  long double value;
  const char* point;
  const char* comma;
};

TEST(FormatGeneral, Examples) {
  // The edges of the rule: 0.0001 stays plain but 0.000015 goes scientific, and
  // 0.99999999999999999 rounds at 15 digits to a bare 1.
  const Case cases[] = {
      {0, "0", "0"},
      {1, "1", "1"},
      {0.25L, "0.25", "0,25"},
      {0.5L, "0.5", "0,5"},
      {0.000015L, "1.5E-5", "1,5E-5"},
      {0.0001L, "0.0001", "0,0001"},
      {0.00012345L, "0.00012345", "0,00012345"},
      {1.0L / 3, "0.333333333333333", "0,333333333333333"},
      {2.0L / 3, "0.666666666666667", "0,666666666666667"},
      {0.1L, "0.1", "0,1"},
      {0.99999999999999999L, "1", "1"},
      {123.5L, "123.5", "123,5"},
      {1e15L, "1E15", "1E15"},
      {-0.75L, "-0.75", "-0,75"},
      {4.5399929762484854e-05L, "4.53999297624849E-5", "4,53999297624849E-5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatGeneral(c.value, '.'), c.point);
    EXPECT_EQ(formatGeneral(c.value, ','), c.comma);
    // One length serves both separators, since each takes a single character.
    EXPECT_EQ(generalLength(c.value), std::string(c.point).size()) << c.point;
  }
}

// Compares sizes only, so NaN needs no special case and the expected text is not pinned here.
TEST(FormatGeneral, LengthIsWhatIsWrittenForEveryKindOfValue) {
  const long double values[] = {-0.0L,
                                1e-300L,
                                -1e300L,
                                1e4000L,
                                9.99999999999999e14L,
                                12345678901234.5L,
                                1e-5L,
                                -0.000123L,
                                100,
                                1e16L,
                                std::numeric_limits<long double>::infinity(),
                                -std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN(),
                                std::numeric_limits<long double>::denorm_min()};
  for (const long double v : values)
    EXPECT_EQ(generalLength(v), formatGeneral(v, ',').size()) << formatGeneral(v, ',');
}

// The C library's %.15Lg follows the same rule (15 digits, scientific below 1e-4 and
// from 1e15): the fast path must agree with it everywhere.
std::string reference(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15Lg", v);
  std::string s = text;
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // stoi drops the plus sign and the padding zero: 1.5e-05 becomes 1.5E-5, and 1e+15 becomes 1E15.
  const int exponent = std::stoi(s.substr(e + 1));
  return s.substr(0, e) + "E" + std::to_string(exponent);
}

TEST(FormatGeneral, AgreesWithTheCLibraryOnRandomProbabilities) {
  std::mt19937_64 engine(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200000; ++i) {
    long double v = static_cast<long double>(unit(engine)) / static_cast<long double>(1 + i % 7);
    // Reaches down to about e^-30, or 9E-14, so that the scientific form is exercised too.
    if (i % 3 == 0) v = std::exp(static_cast<long double>(-unit(engine) * 30));
    // Replaces either earlier value with a reciprocal from 1 to 1/97, giving exact and repeating
    // decimals.
    if (i % 11 == 0) v = 1 / static_cast<long double>(1 + i % 97);
    ASSERT_EQ(formatGeneral(v, '.'), reference(v)) << static_cast<double>(v);
    ASSERT_EQ(generalLength(v), reference(v).size()) << static_cast<double>(v);
  }
}

}  // namespace
}  // namespace korvalen
