#pragma once

#include <QIODevice>
#include <memory>
#include <string>
#include <string_view>

namespace korvalen {

// Reads a text file line by line through a large buffer. A line ends at LF; every CR
// is dropped (a CR before LF belongs to the line end, a lone CR counts for nothing);
// byte 26 ends the file.
class LineReader {
 public:
  explicit LineReader(QIODevice& device);

  // The next line, without its end; false at the end of the file or on a read error.
  bool next(std::string_view& line);
  bool failed() const { return failed_; }
  // Number of lines returned so far: the number of the last one, counted from 1.
  long long lineNumber() const { return lineNumber_; }

 private:
  bool fill();

  QIODevice& device_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  long long lineNumber_ = 0;
  std::string long_;  // a line that did not fit in the buffer, or had CRs taken out
};

}  // namespace korvalen
