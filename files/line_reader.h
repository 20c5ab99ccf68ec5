#pragma once

#include <QIODevice>
#include <memory>
#include <string>
#include <string_view>

namespace korvalen {

// Reads a text file line by line through a large buffer. A line ends at LF; every CR
// is dropped (a CR before LF belongs to the line end, a lone CR counts for nothing,
// not even towards the limit); byte 26 ends the file. A line longer than the reader's
// limit is refused as soon as its first bytes past the limit arrive, and so is one with
// more than a million lone CRs: a file with an endless line is never read on.
class LineReader {
 public:
  LineReader(QIODevice& device, std::size_t maxLineBytes);

  // The next line, without its end; false at the end of the file, on a read error or
  // at a line that is too long.
  bool next(std::string_view& line);
  bool failed() const { return failed_; }
  bool tooLong() const { return tooLong_; }
  // Number of lines returned so far: the number of the last one, counted from 1.
  long long lineNumber() const { return lineNumber_; }

 private:
  bool fill();

  QIODevice& device_;
  std::size_t maxLine_;
  std::size_t bufferBytes_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool tooLong_ = false;
  long long lineNumber_ = 0;
  std::size_t dropped_ = 0;  // lone CRs taken out of the line being read
  std::string clean_;        // a line with its CRs taken out
};

}  // namespace korvalen
