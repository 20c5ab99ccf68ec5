#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/drainage/flow_accumulation.h"
#include "core/simulation.h"
#include "files/staged_file.h"

namespace korvalen {

// Elevation rasters read and written through GDAL: the raster's values are the heights.

// What an import did besides making the terrain, for the status line: a reduction of
// the raster, and a scale of its own left aside because its values disagree with it.
struct HeightImportNote {
  int sourceWidth = 0, sourceHeight = 0, factor = 1, width = 0, height = 0;
  std::optional<std::pair<std::int32_t, std::int32_t>> ignoredScale;  // MaxHeight, WaterLevel
  std::int64_t lowest = 0, highest = 0;                               // of the values
  // In the language of the moment; empty when there is nothing to tell.
  QString text() const;
};

// Makes a terrain from the first height band of a raster (GeoTIFF, ESRI ASCII grid,
// SRTM .hgt and whatever else GDAL reads). Real values are multiplied by `scale` and
// rounded; negatives lift the whole terrain so the lowest is 0, and WaterLevel becomes
// the lifted 0; no-data cells become sea. A raster over 4000 on a side is reduced by
// averaging whole blocks. The raster is read and checked before anything changes.
// Returns an error in the program's language naming the file, or nothing on success.
std::optional<QString> ImportHeights(Simulation& sim, const QString& path, double scale = 1,
                                     HeightImportNote* note = nullptr);

// Writes the current heights exactly, the format told by the extension: .tif/.tiff a
// GeoTIFF of 32-bit integers with MaxHeight and WaterLevel in its metadata, .asc an ESRI
// ASCII grid, .png a 16-bit grey picture scaled so that MaxHeight is 65535. The old file
// is replaced only once the whole new one is written. Returns an error in the program's language
// naming the file, or nothing on success.
std::optional<QString> ExportHeights(const Simulation& sim, const QString& path);

// Whether the name's extension names a format ExportHeights writes (.tif, .tiff, .asc,
// .png, whatever the case).
bool HeightsFormatKnown(const QString& path);

// The same, written beside the target and left in `staged` to be put in place with other
// files. Returns an error in the program's language naming the file, or nothing.
std::optional<QString> StageHeights(const Simulation& sim, const QString& path,
                                    std::unique_ptr<StagedFile>& staged);

// Whether `path` names a raster the flow can be written to: a GeoTIFF (.tif, .tiff).
bool FlowRasterFormatKnown(const QString& path);

// The flow accumulation of `t` (how many cells drain through each cell) as a GeoTIFF of
// 32-bit unsigned integers with the terrain's place, written beside `path` and left in
// `staged` to be put in place with other files. The error names the file.
std::optional<QString> StageFlowRaster(const TerrainState& t, const FlowAccumulation& flow,
                                       const QString& path, std::unique_ptr<StagedFile>& staged);

// The message for a heights file that could not be put in place.
QString HeightsExportFailure(const QString& path, const QString& cause);

}  // namespace korvalen
