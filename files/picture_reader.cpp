#include "files/picture_reader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <cstring>
#include <new>

#include "core/parameters.h"
#include "files/picture_format.h"

namespace korvalen {

namespace {

// A terrain cell: its height (4 bytes), its river mark (1) and its pixel on each of
// the two maps (4 + 4).
constexpr qint64 kTerrainBytesPerCell = 13;
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kAllowance = 64 * kMegabyte;
constexpr qint64 kPnmHeaderBytes = 4096;

bool startsWith(const char* bytes, qint64 size, const char* magic, qint64 magicSize) {
  return size >= magicSize && std::memcmp(bytes, magic, static_cast<std::size_t>(magicSize)) == 0;
}

}  // namespace

qint64 importBudgetBytes(int usedWidth, int usedHeight) {
  // The terrain is never smaller than the controls allow, whatever the picture.
  const qint64 cells =
      qint64{clampToRange(Param::edWidth, usedWidth)} * clampToRange(Param::edHeight, usedHeight);
  return cells * kTerrainBytesPerCell / 2 + kAllowance;
}

QStringList PictureNamePatterns() {
  QStringList patterns;
  for (const char* own : {"bmp", "png", "jpg", "jpeg", "gif", "pbm", "pgm", "ppm", "pnm"})
    patterns << QStringLiteral("*.") + QLatin1String(own);
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    if (!patterns.contains(pattern)) patterns << pattern;
  }
  return patterns;
}

std::variant<PictureSums, PictureError> ReadPictureSums(QIODevice& device) {
  char magic[8] = {};
  const qint64 got = device.peek(magic, sizeof magic);
  if (got < 0) return pictureFailed(PictureFailure::ReadError);
  try {
    if (startsWith(magic, got, "BM", 2)) return ReadBmp(device);
    if (startsWith(magic, got, "\x89PNG\r\n\x1a\n", 8)) return ReadPng(device);
    if (startsWith(magic, got, "\xFF\xD8", 2)) return ReadJpeg(device);
    if (startsWith(magic, got, "GIF87a", 6) || startsWith(magic, got, "GIF89a", 6))
      return ReadGif(device);
    if (got >= 2 && magic[0] == 'P' && std::memchr("2356", magic[1], 4) != nullptr) {
      // Only a PGM or PPM deeper than 8 bits is ours; its header is short but for
      // comments, and one that does not fit in the bytes looked at goes to Qt.
      const QByteArray head = device.peek(kPnmHeaderBytes);
      if (const std::optional<PnmHeader> header = deepPnmHeader(head.constData(), head.size()))
        return ReadDeepPnm(device, *header);
    }
    return ReadWithQt(device);
  } catch (const std::bad_alloc&) {
    return pictureFailed(PictureFailure::OutOfMemory);
  }
}

QString describePictureError(const PictureError& error) {
  switch (error.failure) {
    case PictureFailure::NotAPicture:
      return QCoreApplication::translate("PictureImport", "to nie jest obraz w znanym formacie.");
    case PictureFailure::Damaged:
      return QCoreApplication::translate("PictureImport", "obraz jest uszkodzony.");
    case PictureFailure::Truncated:
      return QCoreApplication::translate(
          "PictureImport", "obraz jest niepełny: plik kończy się przed końcem danych obrazu.");
    case PictureFailure::TooLarge:
      // Rounded apart, so that the two never read as equal.
      return QCoreApplication::translate(
                 "PictureImport",
                 "obraz ma %1 × %2 pikseli; odczytanie go wymagałoby %3 MB pamięci, a import "
                 "może użyć najwyżej %4 MB.")
          .arg(error.width)
          .arg(error.height)
          .arg((error.neededBytes + kMegabyte - 1) / kMegabyte)
          .arg(error.budgetBytes / kMegabyte);
    case PictureFailure::OutOfMemory:
      return QCoreApplication::translate("PictureImport", "za mało pamięci, aby odczytać obraz.");
    case PictureFailure::ReadError:
      break;
  }
  return QCoreApplication::translate("PictureImport", "błąd odczytu pliku.");
}

}  // namespace korvalen
