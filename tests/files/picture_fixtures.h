#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <string>
#include <variant>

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

inline QByteArray saved(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Where our reading of `bytes` first differs from Qt's decoding turned to RGB32, or "".
inline std::string differenceFromQt(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QImage qt = reader.read().convertToFormat(QImage::Format_RGB32);
  if (qt.isNull()) return "Qt cannot read it";
  const PictureResult result = readBytes(bytes);
  if (const auto* error = std::get_if<PictureError>(&result))
    return QStringLiteral("refused: %1").arg(describePictureError(*error)).toStdString();
  const PictureSums& ours = std::get<PictureSums>(result);
  if (ours.width != qt.width() || ours.height != qt.height())
    return QStringLiteral("size %1 x %2").arg(ours.width).arg(ours.height).toStdString();
  for (int y = 0; y < ours.usedHeight; ++y) {
    for (int x = 0; x < ours.usedWidth; ++x) {
      const QRgb rgb = qt.pixel(x, y);
      const int expected = qRed(rgb) + qGreen(rgb) + qBlue(rgb);
      const int got = ours.sums[static_cast<std::size_t>(x * ours.usedHeight + y)];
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
