#include "files/line_reader.h"

#include <algorithm>
#include <cstring>

namespace korvalen {

namespace {
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr char kEndOfFile = 26;
}  // namespace

LineReader::LineReader(QIODevice& device)
    : device_(device), buffer_(std::make_unique<char[]>(kBufferBytes)) {}

bool LineReader::fill() {
  if (eof_) return false;
  // Keep what is left of the current line at the front of the buffer.
  const std::size_t kept = end_ - begin_;
  if (kept > 0 && begin_ > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const qint64 got = device_.read(buffer_.get() + end_, static_cast<qint64>(kBufferBytes - end_));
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
  if (failed_) return false;
  long_.clear();
  bool spilled = false;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;
    if (lf != nullptr || (eof_ && (available > 0 || spilled))) {
      std::string_view piece(start, length);
      begin_ += length + (lf != nullptr ? 1 : 0);
      if (spilled || piece.find('\r') != std::string_view::npos) {
        long_.append(piece);
        long_.erase(std::remove(long_.begin(), long_.end(), '\r'), long_.end());
        line = long_;
      } else {
        line = piece;
      }
      ++lineNumber_;
      return true;
    }
    if (available == kBufferBytes) {
      // A line longer than the buffer: carry it over in a string of its own.
      long_.append(start, available);
      spilled = true;
      begin_ = end_ = 0;
    }
    if (!fill() && ((available == 0 && !spilled) || failed_)) return false;
  }
}

}  // namespace korvalen
