#include "files/decimal_separator.h"

#include <gtest/gtest.h>

namespace korvalen {
namespace {

// The log's reals take the locale's separator, in the window and in the batch alike.
TEST(DecimalSeparator, IsTheLocales) {
  EXPECT_EQ(DecimalSeparator(QLocale(QLocale::Polish, QLocale::Poland)), ',');
  EXPECT_EQ(DecimalSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
  EXPECT_EQ(DecimalSeparator(QLocale::c()), '.');
  // Arabic's separator is no ASCII character: a point stands for it.
  EXPECT_EQ(DecimalSeparator(QLocale(QLocale::Arabic, QLocale::Egypt)), '.');
}

}  // namespace
}  // namespace korvalen
