#include "files/network_json.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <cmath>
#include <limits>

namespace korvalen {
namespace {

// Each number over the runs that measured it: a run without it is left out, not taken
// for 0, and the spread is the sample's.
TEST(NetworkSummary, TakesTheRunsThatMeasuredEachNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<NetworkNumber>> runs = {
      {{"R_B", 3.0}, {"beta", nan}}, {{"R_B", 5.0}, {"beta", 0.5}}, {{"R_B", 4.0}, {"beta", nan}}};
  const QJsonObject summary = NetworkSummaryJson(runs);
  EXPECT_EQ(summary["runs"].toDouble(), 3);
  const QJsonObject rb = summary["statistics"].toObject()["R_B"].toObject();
  EXPECT_EQ(rb["runs"].toDouble(), 3);
  EXPECT_DOUBLE_EQ(rb["mean"].toDouble(), 4);
  EXPECT_DOUBLE_EQ(rb["sd"].toDouble(), 1);  // sqrt(((-1)^2 + 1^2 + 0) / 2)
  EXPECT_EQ(rb["min"].toDouble(), 3);
  EXPECT_EQ(rb["max"].toDouble(), 5);
  const QJsonObject beta = summary["statistics"].toObject()["beta"].toObject();
  EXPECT_EQ(beta["runs"].toDouble(), 1);
  EXPECT_DOUBLE_EQ(beta["mean"].toDouble(), 0.5);
  EXPECT_TRUE(beta["sd"].isNull());  // one run has no spread
}

}  // namespace
}  // namespace korvalen
