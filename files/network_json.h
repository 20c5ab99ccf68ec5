#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <string>
#include <vector>

#include "core/network/network_statistics.h"

namespace korvalen {

// A network's statistics as JSON, with the settings they were measured with and the
// published values beside them; a number that could not be measured (a fit of too few
// points) is null.
QJsonObject NetworkJson(const NetworkStatistics& s, const NetworkSettings& settings);

// The single numbers of a network, named as NetworkJson names them ("R_B", "hack_h", ...),
// NaN for one not measured: what a summary over runs takes of each run.
struct NetworkNumber {
  const char* name;
  double value;
};
std::vector<NetworkNumber> NetworkNumbers(const NetworkStatistics& s);

// Over runs: the mean, standard deviation, least and greatest of each number, over the
// runs that measured it, and how many did.
QJsonObject NetworkSummaryJson(const std::vector<std::vector<NetworkNumber>>& runs);

// The single numbers as CSV: a header "miara,wartosc", then a row a number named as in
// the JSON, empty for one not measured.
QByteArray NetworkCsv(const NetworkStatistics& s);

// Indented JSON text with a final line end.
QByteArray JsonText(const QJsonObject& object);

}  // namespace korvalen
