#include "files/raster_heights.h"

#include <gdal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "files/file_errors.h"
#include "files/gdal_session.h"
#include "files/picture_reader.h"

namespace korvalen::raster {

namespace {

// A raster is read whole, so its size bounds the time taken, and a file may claim far
// more than it holds: 200 million cells take some seconds, a side of 200 000 a row of
// 1.6 MB, and a block that GDAL decodes at once (a strip, a tile) at most 64 MB.
constexpr std::int64_t kMostCells = 200'000'000;
constexpr int kLongestSide = 200'000;
constexpr std::int64_t kLargestBlock = std::int64_t{64} << 20;

// Polish, in which the texts are written, says "3 pasma" but "5 pasm" and "22 pasma":
// each form has a whole sentence of its own, chosen by the Polish rule, and a translation
// gives both.
bool fewForm(int n) {
  const int tens = n % 100;
  return n % 10 >= 2 && n % 10 <= 4 && (tens < 12 || tens > 14);
}

// The files beside the raster that its format may read with it: a world file, a .prj,
// statistics, a header, a mask (teren.tfw, teren.prj, teren.asc.aux.xml, teren_rpc.txt).
// Some drivers look for theirs themselves, whatever they are told, and one that opens a
// pipe or a device there waits for ever; so a raster with such a thing beside it is
// refused. The regular files are handed to GDAL, null-terminated, for GDALOpenEx.
class Siblings {
 public:
  explicit Siblings(const QString& path) {
    const QFileInfo file(path);
    const QString stem = file.completeBaseName();
    const QDir folder(file.absolutePath());
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
      const QByteArray bytes = QFile::encodeName(folder.filePath(name));
      struct stat info {};
      // A link that leads nowhere cannot be waited on: it is as absent.
      if (::stat(bytes.constData(), &info) != 0) continue;
      if (S_ISREG(info.st_mode)) {
        names_.push_back(QFile::encodeName(name).toStdString());
      } else if (!S_ISDIR(info.st_mode) && beside(name, stem)) {
        throw Refusal{QCoreApplication::translate(
                          "HeightRaster",
                          "obok rastra leży %1, który nie jest zwykłym plikiem, lecz potokiem, "
                          "gniazdem lub urządzeniem; format rastra mógłby na nim czekać bez "
                          "końca.")
                          .arg(quotedPath(name))};
      }
    }
    for (const std::string& name : names_)
      list_.push_back(name.c_str());
    list_.push_back(nullptr);
  }
  const char* const* list() const { return list_.data(); }

 private:
  // Whether `name` may be one of the raster's own files, whatever the case of its letters.
  static bool beside(const QString& name, const QString& stem) {
    if (!name.startsWith(stem, Qt::CaseInsensitive)) return false;
    return name.size() == stem.size() || name[stem.size()] == QLatin1Char('.') ||
           name[stem.size()] == QLatin1Char('_');
  }

  std::vector<std::string> names_;
  std::vector<const char*> list_;
};

[[noreturn]] void outOfRange(double v) {
  throw Refusal{QCoreApplication::translate(
                    "HeightRaster", "wysokość %1 wykracza poza zakres, który program liczy.")
                    .arg(v, 0, 'g', 12)};
}

// Whether each cell of the band becomes one of the terrain's as it is: integers that fit,
// and no blocks to average.
bool takenWhole(GDALRasterBandH band, const Raster& r) {
  const GDALDataType type = GDALGetRasterDataType(band);
  return r.factor == 1 &&
         (type == GDT_Byte || type == GDT_UInt16 || type == GDT_Int16 || type == GDT_Int32);
}

// Integers that fit, one cell a cell: read as they are, in one call.
void readWhole(GDALRasterBandH band, Raster& r, bool hasNoData, double noData) {
  const bool marked = hasNoData && std::nearbyint(noData) == noData &&
                      noData >= std::numeric_limits<std::int32_t>::min() &&
                      noData <= std::numeric_limits<std::int32_t>::max();
  const auto mark = marked ? static_cast<std::int32_t>(noData) : 0;
  if (GDALRasterIO(band, GF_Read, 0, 0, r.width, r.height, r.cells.get(), r.width, r.height,
                   GDT_Int32, 0, 0) != CE_None)
    throw Refusal{
        QCoreApplication::translate("HeightRaster", "raster jest uszkodzony albo niepełny.")};
  for (std::int32_t& v : std::span(r.cells.get(), r.size)) {
    if (marked && v == mark) {
      v = kNoData;
    } else if (v == kNoData) {
      outOfRange(v);
    }
  }
}

std::int64_t roundUp(std::int64_t n, std::int64_t step) {
  return (std::max<std::int64_t>(n, 1) + step - 1) / step * step;
}

// Any values: real ones scaled, whole blocks of factor × factor cells averaged into one
// (the last ones of a row or column may hold fewer), and rounded. Read a window at a
// time, as wide and as high as the raster's own blocks (strips, tiles) rounded up to
// whole blocks of the terrain's cells, so that each window makes whole cells of the
// terrain and GDAL decodes each of its blocks once or, where the two sizes do not
// divide, twice; refused when a window and the cells would pass the import's memory.
void readAveraged(GDALRasterBandH band, Raster& r, bool hasNoData, double noData, double scale) {
  const bool whole = GDALDataTypeIsInteger(GDALGetRasterDataType(band)) != 0;
  int blockWidth = 0, blockHeight = 0;
  GDALGetBlockSize(band, &blockWidth, &blockHeight);
  const std::int64_t high =
      std::min<std::int64_t>(roundUp(blockHeight, r.factor), roundUp(r.sourceHeight, r.factor));
  const std::int64_t wide =
      std::min<std::int64_t>(roundUp(blockWidth, r.factor), roundUp(r.sourceWidth, r.factor));
  // Cells made of one value each are written as they are read, with no sums.
  const std::int64_t cells = r.factor == 1 ? 0 : (high / r.factor) * (wide / r.factor);
  const std::int64_t needed =
      wide * high * std::int64_t{sizeof(double)} + cells * 16 +
      static_cast<std::int64_t>(r.size) * std::int64_t{sizeof(std::int32_t)};
  const std::int64_t budget = importBudgetBytes(r.width, r.height);
  if (needed > budget)
    throw Refusal{QCoreApplication::translate("HeightRaster",
                                              "odczytanie rastra wymagałoby %1 MB pamięci, a "
                                              "import może użyć najwyżej %2 MB.")
                      .arg((needed + (1 << 20) - 1) >> 20)
                      .arg(budget >> 20)};
  std::vector<double> window(static_cast<std::size_t>(wide * high));
  std::vector<double> sums(static_cast<std::size_t>(cells));
  std::vector<std::int64_t> counts(sums.size());
  for (int top = 0; top < r.sourceHeight; top += static_cast<int>(high)) {
    const int rows = static_cast<int>(std::min<std::int64_t>(high, r.sourceHeight - top));
    for (int left = 0; left < r.sourceWidth; left += static_cast<int>(wide)) {
      const int columns = static_cast<int>(std::min<std::int64_t>(wide, r.sourceWidth - left));
      if (GDALRasterIO(band, GF_Read, left, top, columns, rows, window.data(), columns, rows,
                       GDT_Float64, 0, 0) != CE_None)
        throw Refusal{QCoreApplication::translate(
                          "HeightRaster", "raster jest uszkodzony albo niepełny (wiersz %1).")
                          .arg(top + 1)};
      // The terrain's cells this window makes: `across` of them in each of `down` rows.
      const int across = (columns + r.factor - 1) / r.factor;
      const int down = (rows + r.factor - 1) / r.factor;
      std::fill(sums.begin(), sums.end(), 0.0);
      std::fill(counts.begin(), counts.end(), 0);
      for (int y = 0; y < rows; ++y) {
        const std::size_t to = static_cast<std::size_t>(y / r.factor * across);
        const double* from =
            window.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
        for (int x = 0; x < columns; ++x) {
          double v = from[x];
          if (std::isnan(v) || (hasNoData && v == noData)) {
            if (r.factor == 1) r.row(top + y)[left + x] = kNoData;
            continue;
          }
          if (std::isinf(v))
            throw Refusal{QCoreApplication::translate(
                              "HeightRaster", "raster zawiera wartość nieskończoną (wiersz %1).")
                              .arg(top + y + 1)};
          if (!whole) v *= scale;
          if (r.factor == 1) {
            const double rounded = std::round(v);
            if (!(std::abs(rounded) <= std::numeric_limits<std::int32_t>::max()))
              outOfRange(rounded);
            r.row(top + y)[left + x] = static_cast<std::int32_t>(rounded);
            continue;
          }
          const std::size_t cell = to + static_cast<std::size_t>(x / r.factor);
          sums[cell] += v;
          ++counts[cell];
        }
      }
      for (int y = 0; y < down && r.factor > 1; ++y) {
        std::int32_t* out = r.row(top / r.factor + y) + left / r.factor;
        for (int x = 0; x < across; ++x) {
          const std::size_t cell = static_cast<std::size_t>(y * across + x);
          if (counts[cell] == 0) {
            out[x] = kNoData;
            continue;
          }
          const double v = std::round(sums[cell] / static_cast<double>(counts[cell]));
          if (!(std::abs(v) <= std::numeric_limits<std::int32_t>::max())) outOfRange(v);
          out[x] = static_cast<std::int32_t>(v);
        }
      }
    }
  }
}

// The raster's place, when it has one of its own: our exports of a terrain with none
// carry one unit a cell from (0, height) and no coordinate system, which is no place.
std::optional<GeoReference> placeOnEarth(GDALDatasetH dataset, const Raster& r) {
  GeoReference geo;
  if (GDALGetGeoTransform(dataset, geo.transform.data()) != CE_None) return std::nullopt;
  if (const char* wkt = GDALGetProjectionRef(dataset); wkt != nullptr) geo.coordinateSystem = wkt;
  if (geo.coordinateSystem.empty() && geo.transform == UnplacedTransform(r.sourceHeight))
    return std::nullopt;
  // A cell of the terrain spans factor x factor cells of the raster.
  for (const int i : {1, 2, 4, 5})
    geo.transform[static_cast<std::size_t>(i)] *= r.factor;
  return geo;
}

struct Dataset {
  GDALDatasetH handle;
  ~Dataset() {
    if (handle != nullptr) GDALClose(handle);
  }
};

// The band that holds heights: the only band, or the only grey or unnamed one among
// others (beside an alpha band, say).
GDALRasterBandH heightBand(GDALDatasetH dataset) {
  const int bands = GDALGetRasterCount(dataset);
  if (bands == 0)
    throw Refusal{QCoreApplication::translate("HeightRaster", "raster nie ma żadnego pasma.")};
  GDALRasterBandH found = nullptr;
  int candidates = 0;
  for (int i = 1; i <= bands; ++i) {
    GDALRasterBandH band = GDALGetRasterBand(dataset, i);
    const GDALColorInterp kind = GDALGetRasterColorInterpretation(band);
    if (bands == 1 || kind == GCI_GrayIndex || kind == GCI_Undefined) {
      found = band;
      ++candidates;
    }
  }
  if (candidates != 1) {
    throw Refusal{(fewForm(bands) ? QCoreApplication::translate(
                                        "HeightRaster",
                                        "raster ma %1 pasma i żadne z nich nie jest jedynym pasmem "
                                        "wysokości (to raczej obraz barwny).")
                                  : QCoreApplication::translate(
                                        "HeightRaster",
                                        "raster ma %1 pasm i żadne z nich nie jest jedynym pasmem "
                                        "wysokości (to raczej obraz barwny)."))
                      .arg(bands)};
  }
  if (GDALGetRasterColorInterpretation(found) == GCI_PaletteIndex)
    throw Refusal{QCoreApplication::translate(
        "HeightRaster", "raster zawiera numery barw z palety, a nie wysokości.")};
  if (GDALDataTypeIsComplex(GDALGetRasterDataType(found)) != 0)
    throw Refusal{QCoreApplication::translate("HeightRaster",
                                              "raster zawiera liczby zespolone, a nie wysokości.")};
  return found;
}

bool readMetadata(GDALDatasetH dataset, const char* key, std::int32_t& value) {
  const char* text = GDALGetMetadataItem(dataset, key, nullptr);
  if (text == nullptr) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < std::numeric_limits<std::int32_t>::min() + 1LL ||
      v > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

Raster ReadRaster(const QString& path, double scale) {
  GdalSession session;
  const QByteArray name = QFile::encodeName(path);
  const Siblings siblings(path);
  Dataset dataset{GDALOpenEx(name.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                             session.allowedDrivers(), nullptr, siblings.list())};
  if (dataset.handle == nullptr)
    throw Refusal{QCoreApplication::translate(
        "HeightRaster", "to nie jest raster wysokości, który program umie odczytać.")};
  Raster r;
  r.sourceWidth = GDALGetRasterXSize(dataset.handle);
  r.sourceHeight = GDALGetRasterYSize(dataset.handle);
  if (r.sourceWidth <= 0 || r.sourceHeight <= 0)
    throw Refusal{QCoreApplication::translate("HeightRaster", "raster ma rozmiar 0.")};
  if (std::int64_t{r.sourceWidth} * r.sourceHeight > kMostCells ||
      std::max(r.sourceWidth, r.sourceHeight) > kLongestSide) {
    throw Refusal{
        QCoreApplication::translate("HeightRaster",
                                    "raster %1 × %2 jest zbyt duży: program czyta najwyżej "
                                    "200 milionów komórek i 200 000 na boku.")
            .arg(r.sourceWidth)
            .arg(r.sourceHeight)};
  }
  GDALRasterBandH band = heightBand(dataset.handle);
  int blockWidth = 0, blockHeight = 0;
  GDALGetBlockSize(band, &blockWidth, &blockHeight);
  if (std::int64_t{blockWidth} * blockHeight *
          GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band)) >
      kLargestBlock)
    throw Refusal{QCoreApplication::translate(
        "HeightRaster",
        "raster zapisano w blokach większych niż 64 MB, których program "
        "nie czyta.")};
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
  std::int32_t taggedMax = 0, taggedLevel = 0;
  if (readMetadata(dataset.handle, "KORVALEN_MAX_HEIGHT", taggedMax) &&
      readMetadata(dataset.handle, "KORVALEN_WATER_LEVEL", taggedLevel))
    r.tags = {taggedMax, taggedLevel};
  const int side = std::max(r.sourceWidth, r.sourceHeight);
  r.factor = (side + kLargestSide - 1) / kLargestSide;
  r.width = (r.sourceWidth + r.factor - 1) / r.factor;
  r.height = (r.sourceHeight + r.factor - 1) / r.factor;
  r.size = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  r.geo = placeOnEarth(dataset.handle, r);
  r.cells = std::make_unique_for_overwrite<std::int32_t[]>(r.size);
  if (takenWhole(band, r)) {
    readWhole(band, r, hasNoData != 0, noData);
  } else {
    readAveraged(band, r, hasNoData != 0, noData, scale);
  }
  return r;
}

void SetScale(Raster& r) {
  std::int64_t lowest = 0, highest = 0;
  bool any = false;
  for (const std::int32_t h : std::span(r.cells.get(), r.size)) {
    if (h == kNoData) continue;
    lowest = any ? std::min<std::int64_t>(lowest, h) : h;
    highest = any ? std::max<std::int64_t>(highest, h) : h;
    any = true;
  }
  r.lowest = lowest;
  r.highest = highest;
  if (r.tags) {
    const auto [top, level] = *r.tags;
    r.ownScale = lowest >= 0 && highest <= top && level >= 0 && level <= top;
    if (r.ownScale) {
      r.maxHeight = top;
      r.waterLevel = level;
      return;
    }
  }
  const std::int64_t lift = lowest < 0 ? -lowest : 0;
  if (highest + lift > std::numeric_limits<std::int32_t>::max())
    throw Refusal{
        QCoreApplication::translate("HeightRaster",
                                    "różnica między najwyższą a najniższą wysokością wykracza "
                                    "poza zakres, który program liczy.")};
  if (lift != 0) {
    for (std::int32_t& h : std::span(r.cells.get(), r.size))
      if (h != kNoData) h = static_cast<std::int32_t>(h + lift);
  }
  r.waterLevel = static_cast<std::int32_t>(lift);
  r.maxHeight = static_cast<std::int32_t>(std::max<std::int64_t>(highest + lift, 0));
}

}  // namespace korvalen::raster
