/*
 * Turns measured network statistics into JSON and CSV. NetworkNumbers flattens one network to
 * named doubles, which NetworkCsv prints and NetworkSummaryJson gathers over several runs, while
 * NetworkJson builds the full nested record straight from the statistics. Throughout, NaN stands
 * for a number that was not measured, and it becomes null, an empty CSV field or a value left out
 * of the averages.
 */
#include "files/network_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace korvalen {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// JSON has no NaN or infinity, so both leave as null. Values that may be unmeasured pass through
// here.
QJsonValue number(double value) {
  return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// An invalid ratio keeps its three keys and gives null for each, so readers find the same shape
// every time.
QJsonObject ratio(const HortonRatio& r) {
  return {{QStringLiteral("value"), number(r.valid ? r.ratio : kNaN)},
          {QStringLiteral("low"), number(r.valid ? r.low : kNaN)},
          {QStringLiteral("high"), number(r.valid ? r.high : kNaN)}};
}

// An exponent that is the slope of `fit` times `sign`, with its interval.
QJsonObject exponent(const LineFit& fit, double sign) {
  // A sign of -1 turns the interval round: slopes from -0.5 to -0.4 give a = 0.5 and b = 0.4, and
  // min and max put low back at 0.4 and high at 0.5.
  const double a = sign * fit.slopeLow, b = sign * fit.slopeHigh;
  return {{QStringLiteral("value"), number(fit.valid ? sign * fit.slope : kNaN)},
          {QStringLiteral("low"), number(fit.valid ? std::min(a, b) : kNaN)},
          {QStringLiteral("high"), number(fit.valid ? std::max(a, b) : kNaN)},
          {QStringLiteral("points"), static_cast<double>(fit.points)}};
}

QJsonArray points(const std::vector<ChartPoint>& list) {
  QJsonArray out;
  for (const ChartPoint& p : list)
    out.append(QJsonArray{p.x, p.y});
  return out;
}

// A whole of zero has no share, so it gives NaN rather than a division by zero.
double share(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? kNaN : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

// The names are string literals, so the pointers kept in the result stay valid after it is
// returned. Two names carry something else than in NetworkJson: "orders" is the number of orders
// here and the list of them there, and "marked_on_channels" is a share of the marked cells here
// and a count there.
std::vector<NetworkNumber> NetworkNumbers(const NetworkStatistics& s) {
  const auto fitted = [](const LineFit& f, double sign) { return f.valid ? sign * f.slope : kNaN; };
  return {{"channel_cells", static_cast<double>(s.channelCells)},
          {"orders", static_cast<double>(s.orders.size())},
          {"R_B", s.bifurcation.valid ? s.bifurcation.ratio : kNaN},
          {"R_L", s.length.valid ? s.length.ratio : kNaN},
          {"R_A", s.area.valid ? s.area.ratio : kNaN},
          {"hack_h", fitted(s.hack, 1)},
          {"hack_k", s.hack.valid ? std::exp(s.hack.intercept) : kNaN},
          {"beta", fitted(s.exceedance, -1)},
          {"drainage_density", s.treeCells > 0 ? s.drainageDensity : kNaN},
          {"marked_on_channels", share(s.markedOnChannels, s.markedCells)}};
}

QJsonObject NetworkJson(const NetworkStatistics& s, const NetworkSettings& settings) {
  QJsonArray orders;
  for (const OrderStreams& o : s.orders)
    orders.append(QJsonObject{{QStringLiteral("order"), o.order},
                              {QStringLiteral("streams"), static_cast<double>(o.streams)},
                              {QStringLiteral("mean_length"), o.meanLength},
                              {QStringLiteral("mean_area"), o.meanArea}});
  // A high end of 0 means no upper limit and is written as null: range(50, 0) gives [50, null].
  const auto range = [](std::uint64_t low, std::uint64_t high) {
    return QJsonArray{static_cast<double>(low), high == 0 ? QJsonValue(QJsonValue::Null)
                                                          : QJsonValue(static_cast<double>(high))};
  };
  // Hack's law needs its factor beside the exponent, so k joins the object that exponent() made
  // before it goes into the result.
  QJsonObject hack = exponent(s.hack, 1);
  hack.insert(QStringLiteral("k"), number(s.hack.valid ? std::exp(s.hack.intercept) : kNaN));
  return {
      {QStringLiteral("settings"),
       QJsonObject{
           {QStringLiteral("channel_threshold"), static_cast<double>(settings.channelThreshold)},
           {QStringLiteral("fill_depressions"), settings.fillDepressions},
           {QStringLiteral("hack_area_range"), range(s.hackRange.low, s.hackRange.high)},
           {QStringLiteral("exceedance_area_range"),
            range(s.exceedanceRange.low, s.exceedanceRange.high)}}},
      {QStringLiteral("land_cells"), static_cast<double>(s.treeCells)},
      {QStringLiteral("channel_cells"), static_cast<double>(s.channelCells)},
      {QStringLiteral("largest_area"), static_cast<double>(s.largestArea)},
      {QStringLiteral("drainage_density"), number(s.treeCells > 0 ? s.drainageDensity : kNaN)},
      {QStringLiteral("marked_cells"), static_cast<double>(s.markedCells)},
      {QStringLiteral("marked_on_channels"), static_cast<double>(s.markedOnChannels)},
      {QStringLiteral("orders"), orders},
      {QStringLiteral("R_B"), ratio(s.bifurcation)},
      {QStringLiteral("R_L"), ratio(s.length)},
      {QStringLiteral("R_A"), ratio(s.area)},
      {QStringLiteral("hack_h"), hack},
      {QStringLiteral("beta"), exponent(s.exceedance, -1)},
      {QStringLiteral("exceedance"), points(s.exceedancePoints)},
      {QStringLiteral("hack_means"), points(s.hackPoints)},
      // Rodríguez-Iturbe et al. 1992, Rigon et al. 1996, Shreve 1967.
      {QStringLiteral("published"),
       QJsonObject{
           {QStringLiteral("scheidegger"),
            QJsonObject{{QStringLiteral("hack_h"), 2.0 / 3}, {QStringLiteral("beta"), 1.0 / 3}}},
           {QStringLiteral("real_rivers"),
            QJsonObject{{QStringLiteral("hack_h"), 0.57},
                        {QStringLiteral("beta"), 0.43},
                        {QStringLiteral("R_B"), QJsonArray{3.5, 4.0}}}},
           {QStringLiteral("topologically_random"), QJsonObject{{QStringLiteral("R_B"), 4.0}}}}}};
}

QJsonObject NetworkSummaryJson(const std::vector<std::vector<NetworkNumber>>& runs) {
  // In the order of the first run's numbers.
  std::vector<std::string> names;
  std::map<std::string, std::vector<double>> values;
  for (const std::vector<NetworkNumber>& run : runs)
    for (const NetworkNumber& n : run) {
      // This test must come before values[n.name], which creates the entry; after it no name would
      // ever be recorded. A name is kept even when its value is NaN, so a number that no run
      // measured still appears, with runs 0.
      if (!values.contains(n.name)) names.emplace_back(n.name);
      std::vector<double>& list = values[n.name];
      if (std::isfinite(n.value)) list.push_back(n.value);
    }
  QJsonObject numbers;
  for (const std::string& name : names) {
    const std::vector<double>& list = values[name];
    QJsonObject entry{{QStringLiteral("runs"), static_cast<double>(list.size())}};
    // With no measured value there is nothing to average and no element for low and high to point
    // to, so the entry holds only its run count.
    if (!list.empty()) {
      double mean = 0;
      for (const double v : list)
        mean += v;
      mean /= static_cast<double>(list.size());
      double squares = 0;
      for (const double v : list)
        squares += (v - mean) * (v - mean);
      const auto [low, high] = std::minmax_element(list.begin(), list.end());
      entry.insert(QStringLiteral("mean"), mean);
      // The sample deviation, dividing by n - 1: values 2, 4 and 6 have mean 4 and squares 8, so
      // sd is sqrt(8 / 2) = 2. A single run would divide by zero and gives null instead.
      entry.insert(
          QStringLiteral("sd"),
          number(list.size() > 1 ? std::sqrt(squares / static_cast<double>(list.size() - 1))
                                 : kNaN));
      entry.insert(QStringLiteral("min"), *low);
      entry.insert(QStringLiteral("max"), *high);
    }
    numbers.insert(QString::fromStdString(name), entry);
  }
  // This count takes in every run, whereas the one inside each entry counts only the runs with a
  // finite value for that number.
  return {{QStringLiteral("runs"), static_cast<double>(runs.size())},
          {QStringLiteral("statistics"), numbers}};
}

QByteArray NetworkCsv(const NetworkStatistics& s) {
  QByteArray text = "miara,wartosc\n";
  // Seventeen significant digits let a double be read back exactly, and QByteArray::number writes
  // a decimal point in any locale, so the comma remains a separator only.
  for (const NetworkNumber& n : NetworkNumbers(s))
    text += QByteArray(n.name) + ',' +
            (std::isfinite(n.value) ? QByteArray::number(n.value, 'g', 17) : QByteArray()) + '\n';
  return text;
}

QByteArray JsonText(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

}  // namespace korvalen
