/*
 * Feeds the picture readers bytes from a device and gathers the channel sums they decode.
 * PictureInput hands out one buffer through several calls that share its read offsets, and records
 * the end of data and failures in flags that stay set. SumsBuilder takes rows into a block, turns
 * each block into column order when another is asked for, and gives up its arrays in finish(). The
 * size functions measure only the part of a picture within kMaxTerrainSide.
 */
#include "files/picture_format.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/terrain/terrain_state.h"

namespace korvalen {

namespace {

constexpr qint64 kInputBuffer = 64 * 1024;

}  // namespace

PictureInput::PictureInput(QIODevice& device)
    : device_(device), start_(device.pos()), buffer_(static_cast<std::size_t>(kInputBuffer)) {}

bool PictureInput::refill() noexcept {
  if (ended_ || failed_) return false;
  // Qt's devices do not throw, but a callback of a C library must not let anything
  // through its frames.
  try {
    const qint64 got = device_.read(buffer_.data(), kInputBuffer);
    if (got < 0) failed_ = true;
    if (got == 0) ended_ = true;
    if (got <= 0) return false;
    begin_ = 0;
    end_ = got;
    return true;
  } catch (const std::bad_alloc&) {
    failed_ = outOfMemory_ = true;
  } catch (...) {
    failed_ = true;
  }
  return false;
}

qint64 PictureInput::readSome(void* data, qint64 size) noexcept {
  char* out = static_cast<char*>(data);
  qint64 done = 0;
  while (done < size) {
    if (begin_ == end_ && !refill()) break;
    const qint64 n = std::min(size - done, end_ - begin_);
    std::memcpy(out + done, buffer_.data() + begin_, static_cast<std::size_t>(n));
    begin_ += n;
    done += n;
  }
  position_ += done;
  return done;
}

bool PictureInput::read(void* data, qint64 size) noexcept {
  return readSome(data, size) == size;
}

// The pointer leads into buffer_ itself, so the bytes hold only until the next refill overwrites
// them.
qint64 PictureInput::take(const char*& data) noexcept {
  if (begin_ == end_ && !refill()) return 0;
  data = buffer_.data() + begin_;
  const qint64 n = end_ - begin_;
  begin_ = end_;
  position_ += n;
  return n;
}

bool PictureInput::skip(qint64 size) noexcept {
  const qint64 buffered = std::min(size, end_ - begin_);
  begin_ += buffered;
  position_ += buffered;
  size -= buffered;
  if (size == 0) return true;
  if (!device_.isSequential()) {
    // With the buffer empty, the device stands at the picture's position.
    const qint64 target = start_ + position_ + size;
    // Checked before seeking, since a device may accept a position past its end. Setting ended_
    // makes shortfall() report a truncated picture. With 10 bytes buffered at position 100, a skip
    // of 50 leaves position_ at 110 and size at 40, so the target is start_ + 150.
    if (target > device_.size()) {
      ended_ = true;
      return false;
    }
    try {
      if (!device_.seek(target)) failed_ = true;
    } catch (...) {
      failed_ = true;
    }
    if (failed_) return false;
    position_ += size;
    return true;
  }
  while (size > 0) {
    if (!refill()) return false;
    const qint64 n = std::min(size, end_ - begin_);
    begin_ += n;
    position_ += n;
    size -= n;
  }
  return true;
}

bool PictureInput::mayHold(qint64 bytes) const {
  return device_.isSequential() || device_.size() - start_ >= bytes;
}

// The used sizes and deep_ are declared before the vectors sized from them, and must stay so. Deep
// sums keep two further bits each, four to a byte: 5 sums need 2 bytes.
SumsBuilder::SumsBuilder(int width, int height, bool deep)
    : width_(width),
      height_(height),
      usedWidth_(std::min(width, kMaxTerrainSide)),
      usedHeight_(std::min(height, kMaxTerrainSide)),
      deep_(deep),
      sums_(static_cast<std::size_t>(usedWidth_) * static_cast<std::size_t>(usedHeight_)),
      topBits_(deep ? (sums_.size() + 3) / 4 : 0),
      block_(static_cast<std::size_t>(kBlockRows) * static_cast<std::size_t>(usedWidth_)) {}

// Row 37 belongs to the block starting at 32 and sets bit 5 of present_. Coming back to an earlier
// block is allowed, as flush writes only the rows asked for since.
std::uint32_t* SumsBuilder::row(int y) noexcept {
  const int start = y - y % kBlockRows;
  if (start != blockStart_) {
    flush();
    blockStart_ = start;
  }
  present_ |= 1u << (y - start);
  return block_.data() + static_cast<std::size_t>(y - start) * static_cast<std::size_t>(usedWidth_);
}

void SumsBuilder::flush() noexcept {
  if (present_ == 0) return;
  const int rows = std::min(kBlockRows, usedHeight_ - blockStart_);
  // A last block may be short: with 40 used rows, the one at 32 has 8 rows and is whole when
  // present_ is 255.
  const bool whole = present_ == (1u << rows) - 1;
  const auto stride = static_cast<std::size_t>(usedWidth_);
  for (std::size_t x = 0; x < stride; ++x) {
    const std::size_t column =
        x * static_cast<std::size_t>(usedHeight_) + static_cast<std::size_t>(blockStart_);
    const std::uint32_t* from = block_.data() + x;
    if (!deep_ && whole) {
      // The usual case, kept to a plain copy.
      std::uint16_t* to = sums_.data() + column;
      for (int r = 0; r < rows; ++r)
        to[r] = static_cast<std::uint16_t>(from[static_cast<std::size_t>(r) * stride]);
      continue;
    }
    for (int r = 0; r < rows; ++r) {
      if (whole || (present_ >> r & 1u))
        store(column + static_cast<std::size_t>(r), from[static_cast<std::size_t>(r) * stride]);
    }
  }
  present_ = 0;
}

PictureSums SumsBuilder::finish() && {
  // The last block is still only in block_, so it must be written before sums_ and topBits_ are
  // moved away.
  flush();
  PictureSums sums;
  sums.width = width_;
  sums.height = height_;
  sums.usedWidth = usedWidth_;
  sums.usedHeight = usedHeight_;
  sums.sums = std::move(sums_);
  sums.deep = deep_;
  sums.topBits = std::move(topBits_);
  return sums;
}

qint64 sumsBytes(int width, int height, bool deep) {
  // Widened before multiplying, so the product is not computed in int. The result must match what
  // SumsBuilder allocates.
  const qint64 cells = qint64{std::min(width, kMaxTerrainSide)} * std::min(height, kMaxTerrainSide);
  return cells * 2 + (deep ? (cells + 3) / 4 : 0);
}

qint64 budgetFor(int width, int height) {
  return importBudgetBytes(std::min(width, kMaxTerrainSide), std::min(height, kMaxTerrainSide));
}

PictureError tooLarge(int width, int height, qint64 neededBytes) {
  return PictureError{PictureFailure::TooLarge, width, height, neededBytes,
                      budgetFor(width, height)};
}

}  // namespace korvalen
