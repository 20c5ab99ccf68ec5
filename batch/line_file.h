#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "files/target_file.h"

namespace korvalen::batch {

// A file written a line at a time while the run goes on, with LF line ends: the
// information log and the chart's CSV, which a long run makes far larger than memory.
// The file takes the place of an old one only once finished; a run that fails cancels
// it and leaves the old file as it was.
class LineFile {
 public:
  explicit LineFile(const QString& path) : path_(path), file_(path) {}
  ~LineFile() { cancel(); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  bool open();
  void append(std::string_view line) {
    buffer_ += line;
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) flush();
  }
  // A write failed: the run must stop, as the log can no longer be whole.
  bool failed() const { return failed_; }
  // Writes out what is held back; false when a write failed.
  bool flushAll() {
    flush();
    return !failed_;
  }
  // Puts the file in place.
  bool finish();
  void cancel();
  // Why opening, writing or finishing failed, in Polish, naming the file.
  QString failure() const;
  const QString& path() const { return path_; }

 private:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  void flush();

  QString path_;
  TargetFile file_;
  std::string buffer_;
  bool failed_ = false;
  bool done_ = false;
};

}  // namespace korvalen::batch
