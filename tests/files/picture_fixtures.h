#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <string>
#include <variant>
#include <vector>

#include "files/picture_reader.h"

namespace korvalen::testing {

using PictureResult = std::variant<PictureSums, PictureError>;

inline PictureResult readBytes(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return ReadPictureSums(buffer);
}

// A picture of every kind of detail: gradients, edges and noise.
inline QImage testImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x * y + (x ^ y) * 31) % 256));
  return image;
}

// The same of 16 bits a channel, whose low bytes vary apart from the high ones, and
// with alpha.
inline QImage deepTestImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA64);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = QRgba64::fromRgba64(
          static_cast<quint16>(x * 1733 + y * 7), static_cast<quint16>(y * 2311 + x),
          static_cast<quint16>(x * y * 97 + (x ^ y) * 31), static_cast<quint16>(65535 - x * 409));
  }
  return image;
}

// A PGM or PPM of 16-bit samples: `header`, then each sample, high byte first.
inline QByteArray pnm16(const char* header, const std::vector<int>& samples) {
  QByteArray bytes(header);
  for (const int v : samples) {
    bytes.append(static_cast<char>(v >> 8));
    bytes.append(static_cast<char>(v & 0xFF));
  }
  return bytes;
}

inline QByteArray saved(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Whether Qt decodes to more than 8 bits a channel.
inline bool deepInQt(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
      return true;
    default:
      return false;
  }
}

// Where our reading of `bytes` first differs from Qt's decoding, or "": turned to RGBX64
// where Qt keeps more than 8 bits a channel, else to RGB32, each channel then counting
// v * 257.
inline std::string differenceFromQt(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QImage decoded = reader.read();
  const bool deep = deepInQt(decoded);
  const QImage qt = decoded.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
  if (qt.isNull()) return "Qt cannot read it";
  const PictureResult result = readBytes(bytes);
  if (const auto* error = std::get_if<PictureError>(&result))
    return QStringLiteral("refused: %1").arg(describePictureError(*error)).toStdString();
  const PictureSums& ours = std::get<PictureSums>(result);
  if (ours.width != qt.width() || ours.height != qt.height())
    return QStringLiteral("size %1 x %2").arg(ours.width).arg(ours.height).toStdString();
  for (int y = 0; y < ours.usedHeight; ++y) {
    const auto* deepLine = reinterpret_cast<const QRgba64*>(qt.constScanLine(y));
    for (int x = 0; x < ours.usedWidth; ++x) {
      const QRgb rgb = deep ? 0 : qt.pixel(x, y);
      const std::uint32_t expected =
          deep ? std::uint32_t{deepLine[x].red()} + deepLine[x].green() + deepLine[x].blue()
               : static_cast<std::uint32_t>(qRed(rgb) + qGreen(rgb) + qBlue(rgb)) * 257;
      const std::uint32_t got = ours.at(static_cast<std::size_t>(x * ours.usedHeight + y));
      if (got != expected)
        return QStringLiteral("(%1, %2): %3 for %4")
            .arg(x)
            .arg(y)
            .arg(got)
            .arg(expected)
            .toStdString();
    }
  }
  return "";
}

}  // namespace korvalen::testing
