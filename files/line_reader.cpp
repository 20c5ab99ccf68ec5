#include "files/line_reader.h"

#include <algorithm>
#include <cstring>

namespace korvalen {

namespace {
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr char kEndOfFile = 26;
// Lone CRs taken out of one line before it is refused all the same.
constexpr std::size_t kMostLoneReturns = std::size_t{1} << 20;
}  // namespace

LineReader::LineReader(QIODevice& device, std::size_t maxLineBytes)
    : device_(device),
      maxLine_(maxLineBytes),
      bufferBytes_(std::max(kBufferBytes, maxLineBytes + 3)),
      buffer_(std::make_unique_for_overwrite<char[]>(bufferBytes_)) {}

bool LineReader::fill() {
  if (eof_) return false;
  // Keep what is left of the current line at the front of the buffer.
  const std::size_t kept = end_ - begin_;
  if (kept > 0 && begin_ > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const qint64 got = device_.read(buffer_.get() + end_, static_cast<qint64>(bufferBytes_ - end_));
  if (got < 0) {
    failed_ = true;
    eof_ = true;
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  // Byte 26 ends the file: what follows it is never read.
  char* fresh = buffer_.get() + end_;
  if (char* stop =
          static_cast<char*>(std::memchr(fresh, kEndOfFile, static_cast<std::size_t>(got)))) {
    end_ += static_cast<std::size_t>(stop - fresh);
    eof_ = true;
    return true;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineReader::next(std::string_view& line) {
  if (failed_ || tooLong_) return false;
  // A CR may stand before the LF; the line is measured again once its CRs are out.
  const std::size_t rawLimit = maxLine_ + 1;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const auto* lf =
        static_cast<const char*>(std::memchr(start, '\n', std::min(available, rawLimit + 1)));
    if (lf == nullptr && available > rawLimit) {
      // Lone CRs count for nothing: they are taken out before the line is judged long,
      // though a file of nothing but them is not read on for ever.
      // Only this line's: the lines after it in the buffer keep theirs until their turn.
      char* first = buffer_.get() + begin_;
      char* last = buffer_.get() + end_;
      if (auto* end = static_cast<char*>(std::memchr(first, '\n', available))) last = end;
      char* kept = std::remove(first, last, '\r');
      const auto removed = static_cast<std::size_t>(last - kept);
      dropped_ += removed;
      if (removed > 0 && dropped_ <= kMostLoneReturns) {
        std::memmove(kept, last, static_cast<std::size_t>(buffer_.get() + end_ - last));
        end_ -= removed;
        continue;
      }
      tooLong_ = true;
      return false;
    }
    if (lf != nullptr || (eof_ && available > 0)) {
      const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;
      std::string_view piece(start, length);
      begin_ += length + (lf != nullptr ? 1 : 0);
      if (piece.find('\r') != std::string_view::npos) {
        clean_.assign(piece);
        clean_.erase(std::remove(clean_.begin(), clean_.end(), '\r'), clean_.end());
        piece = clean_;
      }
      if (piece.size() > maxLine_) {
        tooLong_ = true;
        return false;
      }
      line = piece;
      ++lineNumber_;
      dropped_ = 0;
      return true;
    }
    if (!fill() && (failed_ || end_ == begin_)) return false;
  }
}

}  // namespace korvalen
