// The formats without a reader of our own (icons, PBM/PGM/PPM, XBM, XPM and whatever
// plugins Qt has) are decoded whole by Qt: they are small by nature, and a picture
// whose whole decode would not fit the import's memory is refused before Qt starts.

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "files/picture_format.h"

namespace korvalen {

namespace {

// Qt's readers warn on the console in English about bad input; while one of ours
// reads, what this thread says is dropped and the rest goes where it went before.
class QuietReading {
 public:
  QuietReading() {
    quiet_ = true;
    previous_ = qInstallMessageHandler(handle);
  }
  ~QuietReading() {
    qInstallMessageHandler(previous_);
    quiet_ = false;
  }
  QuietReading(const QuietReading&) = delete;
  QuietReading& operator=(const QuietReading&) = delete;

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (quiet_ && type != QtFatalMsg) return;
    if (previous_ != nullptr) previous_(type, context, text);
  }
  static inline thread_local bool quiet_ = false;
  static inline QtMessageHandler previous_ = nullptr;
};

// Qt's readers of our own formats would decode them whole and unchecked.
bool ownFormat(const QByteArray& format) {
  for (const char* own : {"bmp", "dib", "png", "jpeg", "jpg", "gif"})
    if (format == own) return true;
  return false;
}

// Whether `bytes` could be had at all: a failed read after a failed allocation is a
// lack of memory, not a damaged picture.
bool memoryAvailable(qint64 bytes) {
  const std::unique_ptr<char[]> trial(new (std::nothrow) char[static_cast<std::size_t>(bytes)]);
  return trial != nullptr;
}

class AllocationLimit {
 public:
  explicit AllocationLimit(qint64 bytes) : previous_(QImageReader::allocationLimit()) {
    const qint64 megabytes = bytes / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(
        static_cast<int>(std::max<qint64>(previous_, std::min<qint64>(megabytes, INT_MAX))));
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int previous_;
};

}  // namespace

PictureResult ReadWithQt(QIODevice& device) {
  const QuietReading quiet;
  QImageReader reader(&device);
  reader.setAutoTransform(false);
  if (!reader.canRead()) {
    return pictureFailed(reader.error() == QImageReader::DeviceError ? PictureFailure::ReadError
                                                                     : PictureFailure::NotAPicture);
  }
  if (ownFormat(reader.format())) return pictureFailed(PictureFailure::Damaged);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return pictureFailed(PictureFailure::Damaged);

  const int width = size.width();
  const int height = size.height();
  // At least 4 bytes a pixel, more for the deeper formats.
  const QImage::Format format = reader.imageFormat();
  const int bits = format == QImage::Format_Invalid
                       ? 32
                       : std::max(32, int{QImage::toPixelFormat(format).bitsPerPixel()});
  const qint64 decodeBytes = qint64{width} * height * (bits / 8);
  const qint64 needed = decodeBytes + sumsBytes(width, height);
  if (needed > budgetFor(width, height)) return tooLarge(width, height, needed);

  QImage whole;
  {
    const AllocationLimit limit(decodeBytes);
    if (!reader.read(&whole)) {
      if (reader.error() == QImageReader::DeviceError)
        return pictureFailed(PictureFailure::ReadError);
      return pictureFailed(memoryAvailable(decodeBytes) ? PictureFailure::Damaged
                                                        : PictureFailure::OutOfMemory);
    }
  }
  if (whole.size() != size) return pictureFailed(PictureFailure::Damaged);

  SumsBuilder sums(width, height);
  const int usedWidth = sums.usedWidth();
  // Converted a strip at a time: never a second copy of the whole picture.
  constexpr int kStrip = 64;
  for (int top = 0; top < sums.usedHeight(); top += kStrip) {
    const int rows = std::min(kStrip, sums.usedHeight() - top);
    const QImage strip = whole.copy(0, top, usedWidth, rows).convertToFormat(QImage::Format_RGB32);
    if (strip.isNull()) return pictureFailed(PictureFailure::OutOfMemory);
    for (int r = 0; r < rows; ++r) {
      const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(r));
      std::uint16_t* out = sums.row(top + r);
      for (int x = 0; x < usedWidth; ++x)
        out[x] = static_cast<std::uint16_t>(qRed(in[x]) + qGreen(in[x]) + qBlue(in[x]));
    }
  }
  return std::move(sums).finish();
}

}  // namespace korvalen
