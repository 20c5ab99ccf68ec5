#pragma once

// Shared by the picture readers, one per format, behind ReadPictureSums.

#include <QIODevice>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "files/picture_reader.h"

namespace korvalen {

using PictureResult = std::variant<PictureSums, PictureError>;

PictureResult ReadBmp(QIODevice& device);
PictureResult ReadPng(QIODevice& device);
PictureResult ReadJpeg(QIODevice& device);
PictureResult ReadGif(QIODevice& device);
// Every other format Qt knows, decoded whole by Qt.
PictureResult ReadWithQt(QIODevice& device);

// A PGM or PPM header: Qt reads these, but brings samples of more than 8 bits down to 8.
struct PnmHeader {
  bool plain = false;  // samples written as decimal numbers
  int channels = 0;    // 1 grey, 3 colour
  int width = 0, height = 0;
  int maxValue = 0;
  qint64 size = 0;  // bytes up to the first sample
};
// The header at the start of `bytes` when it is a PGM or PPM of more than 8 bits a
// sample, complete within them; nothing otherwise.
std::optional<PnmHeader> deepPnmHeader(const char* bytes, qint64 size);
// Such a picture, its header given by deepPnmHeader.
PictureResult ReadDeepPnm(QIODevice& device, const PnmHeader& header);

inline PictureError pictureFailed(PictureFailure failure) {
  return PictureError{failure};
}

// The device through a buffer of our own: the libraries read a few bytes at a time,
// and a file may be unbuffered. The end of the file is told apart from a failed read,
// which is never taken for an end. Nothing here throws, so the libraries' callbacks
// may call it from between their C frames.
class PictureInput {
 public:
  explicit PictureInput(QIODevice& device);

  // Fills `data` with exactly `size` bytes; false when the file ends or a read fails first.
  bool read(void* data, qint64 size) noexcept;
  bool readByte(std::uint8_t& byte) noexcept {
    if (begin_ == end_ && !refill()) return false;
    byte = static_cast<std::uint8_t>(buffer_[static_cast<std::size_t>(begin_++)]);
    ++position_;
    return true;
  }
  // Up to `size` bytes, fewer only at the end of the file or after a failed read.
  qint64 readSome(void* data, qint64 size) noexcept;
  // The bytes buffered next (refilled when none are), all taken at once; 0 at the end.
  qint64 take(const char*& data) noexcept;
  // Passes over `size` bytes, by a seek where the device allows one.
  bool skip(qint64 size) noexcept;

  // Bytes taken so far from the start of the picture.
  qint64 position() const { return position_; }
  // Whether the file has at least `bytes` bytes from the picture's start; unknown for a
  // stream, which then counts as long enough.
  bool mayHold(qint64 bytes) const;

  bool ended() const { return ended_; }
  bool failed() const { return failed_; }
  // After a read came short: why.
  PictureFailure shortfall() const {
    return outOfMemory_ ? PictureFailure::OutOfMemory
           : failed_    ? PictureFailure::ReadError
                        : PictureFailure::Truncated;
  }

 private:
  bool refill() noexcept;

  QIODevice& device_;
  qint64 start_;  // the device's position at the picture's start
  std::vector<char> buffer_;
  qint64 begin_ = 0, end_ = 0;  // the unread part of buffer_
  qint64 position_ = 0;
  bool ended_ = false, failed_ = false, outOfMemory_ = false;
};

// Collects the sums of the used part, row by row or pixel by pixel, into PictureSums'
// column order. Rows are kept in blocks of adjacent rows and written out a block at a
// time, so that each column is written a run of values at once rather than a value
// per cache line. Pixels never given read as black.
class SumsBuilder {
 public:
  // For a width x height picture; allocates the sums of its used part (std::bad_alloc).
  // The sums are of 8-bit channels (0..765), or of 16-bit ones (0..kWhiteSum) if `deep`.
  SumsBuilder(int width, int height, bool deep = false);

  int usedWidth() const { return usedWidth_; }
  int usedHeight() const { return usedHeight_; }

  // Row y (0 <= y < usedHeight()) to be filled: usedWidth() sums, holding whatever was
  // there before. It stays valid until a row of another block is asked for.
  std::uint32_t* row(int y) noexcept;
  // A single pixel, for readers whose pixels do not come a row at a time.
  void setPixel(int x, int y, std::uint32_t sum) noexcept {
    store(static_cast<std::size_t>(x) * static_cast<std::size_t>(usedHeight_) +
              static_cast<std::size_t>(y),
          sum);
  }

  PictureSums finish() &&;

 private:
  static constexpr int kBlockRows = 16;
  void flush() noexcept;
  void store(std::size_t i, std::uint32_t sum) noexcept {
    sums_[i] = static_cast<std::uint16_t>(sum);
    if (!deep_) return;
    const auto shift = static_cast<unsigned>(i % 4 * 2);
    std::uint8_t& top = topBits_[i / 4];
    top = static_cast<std::uint8_t>((top & ~(3u << shift)) | (sum >> 16) << shift);
  }

  int width_, height_, usedWidth_, usedHeight_;
  bool deep_;
  std::vector<std::uint16_t> sums_;
  std::vector<std::uint8_t> topBits_;  // deep sums only
  std::vector<std::uint32_t> block_;   // kBlockRows rows of usedWidth_
  int blockStart_ = -1;                // first row of the block held, -1 for none
  std::uint32_t present_ = 0;          // which rows of the block were asked for
};

// The bytes the sums of a width x height picture's used part take, of 16-bit channels
// if `deep`.
qint64 sumsBytes(int width, int height, bool deep = false);

// The budget of the import of a width x height picture: its used part makes the terrain.
qint64 budgetFor(int width, int height);

// The refusal of a width x height picture whose reading would take `neededBytes`.
PictureError tooLarge(int width, int height, qint64 neededBytes);

}  // namespace korvalen
