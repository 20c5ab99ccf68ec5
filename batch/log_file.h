#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "files/target_file.h"

namespace korvalen::batch {

// The information log written while the run goes on, a line per line with LF ends: a
// long run's log is far larger than memory. The file takes the place of an old one
// only once finished; a run that fails cancels it and leaves the old file as it was.
class LogFile {
 public:
  explicit LogFile(const QString& path) : path_(path), file_(path) {}
  ~LogFile() { cancel(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool open();
  void append(std::string_view line) {
    buffer_ += line;
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) flush();
  }
  // A write failed: the run must stop, as the log can no longer be whole.
  bool failed() const { return failed_; }
  bool finish();
  void cancel();
  // Why opening, writing or finishing failed, in Polish, naming the file.
  QString failure() const;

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
