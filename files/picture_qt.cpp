// The formats without a reader of our own (icons, PBM, PGM/PPM of up to 8 bits a
// sample, XBM, XPM and whatever plugins Qt has, TIFF among them) are decoded whole by
// Qt: they are small by nature, and a picture whose whole decode would not fit the
// import's memory is refused before Qt starts.

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include <mutex>
#include "files/picture_format.h"

namespace korvalen {

namespace {

// Qt's readers warn on the console in English about bad input; while one of ours
// reads, what this thread says is dropped and the rest goes where it went before. Reads on
// several threads at once (terrains imported in Python) share one handler, installed by
// the first and taken away by the last.
class QuietReading {
 public:
  QuietReading() {
    quiet_ = true;
    const std::lock_guard lock(mutex_);
    if (readers_++ == 0) previous_ = qInstallMessageHandler(handle);
  }
  ~QuietReading() {
    const std::lock_guard lock(mutex_);
    if (--readers_ == 0) qInstallMessageHandler(previous_);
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
  static inline std::mutex mutex_;
  static inline int readers_ = 0;
};

// Qt's readers of our own formats would decode them whole and unchecked.
bool ownFormat(const QByteArray& format) {
  for (const char* own : {"bmp", "dib", "png", "jpeg", "jpg", "gif"})
    if (format == own) return true;
  return false;
}

// Formats of more than 8 bits a channel, whose sums are kept on the 16-bit scale.
bool deepFormat(QImage::Format format) {
  switch (format) {
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
      return true;
    default:
      return false;
  }
}

// The rows top.. of the used part of a deep picture as sums. Grey and 16-bit colour
// without premultiplied alpha are read as they are; anything else is brought to RGBX64
// a strip at a time, which keeps the stored colour of a pixel with alpha, as the
// conversion to RGB32 does for a shallow one.
bool deepStrip(const QImage& whole, int top, int rows, SumsBuilder& sums) {
  const int usedWidth = sums.usedWidth();
  const QImage::Format format = whole.format();
  const bool asIs = format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64 ||
                    format == QImage::Format_Grayscale16;
  QImage strip;
  if (!asIs) {
    strip = whole.copy(0, top, usedWidth, rows).convertToFormat(QImage::Format_RGBX64);
    if (strip.isNull()) return false;
  }
  for (int r = 0; r < rows; ++r) {
    std::uint32_t* out = sums.row(top + r);
    if (format == QImage::Format_Grayscale16) {
      const auto* in = reinterpret_cast<const quint16*>(whole.constScanLine(top + r));
      for (int x = 0; x < usedWidth; ++x)
        out[x] = 3u * in[x];
      continue;
    }
    const auto* in = reinterpret_cast<const QRgba64*>(asIs ? whole.constScanLine(top + r)
                                                           : strip.constScanLine(r));
    for (int x = 0; x < usedWidth; ++x)
      out[x] = std::uint32_t{in[x].red()} + in[x].green() + in[x].blue();
  }
  return true;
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
  // Deep sums are counted unless the reader tells of a shallow picture.
  const bool countedDeep = format == QImage::Format_Invalid || deepFormat(format);
  const qint64 needed = decodeBytes + sumsBytes(width, height, countedDeep);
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
  const bool deep = deepFormat(whole.format());
  if (deep && !countedDeep) {
    // The reader told of fewer bits than it gave.
    const qint64 real = decodeBytes + sumsBytes(width, height, true);
    if (real > budgetFor(width, height)) return tooLarge(width, height, real);
  }

  SumsBuilder sums(width, height, deep);
  const int usedWidth = sums.usedWidth();
  // Converted a strip at a time: never a second copy of the whole picture.
  constexpr int kStrip = 64;
  for (int top = 0; top < sums.usedHeight(); top += kStrip) {
    const int rows = std::min(kStrip, sums.usedHeight() - top);
    if (deep) {
      if (!deepStrip(whole, top, rows, sums)) return pictureFailed(PictureFailure::OutOfMemory);
      continue;
    }
    const QImage strip = whole.copy(0, top, usedWidth, rows).convertToFormat(QImage::Format_RGB32);
    if (strip.isNull()) return pictureFailed(PictureFailure::OutOfMemory);
    for (int r = 0; r < rows; ++r) {
      const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(r));
      std::uint32_t* out = sums.row(top + r);
      for (int x = 0; x < usedWidth; ++x)
        out[x] = static_cast<std::uint32_t>(qRed(in[x]) + qGreen(in[x]) + qBlue(in[x]));
    }
  }
  return std::move(sums).finish();
}

}  // namespace korvalen
