/*
 * Import and export both return a fixed error text at once, leaving terrain and files untouched.
 */
#include "files/height_raster.h"

namespace korvalen {

std::optional<QString> ImportHeights(Simulation&, const QString&, double, HeightImportNote*) {
  return QStringLiteral("jeszcze nie ma.");
}

std::optional<QString> ExportHeights(const Simulation&, const QString&) {
  return QStringLiteral("jeszcze nie ma.");
}

}  // namespace korvalen
