/*
 * Collects lines in memory and passes them to the target file in blocks. The first failure sticks:
 * later flushes write nothing and finish() skips the target's own finish.
 */
#include "batch/line_file.h"

#include "files/file_errors.h"

namespace korvalen::batch {

bool LineFile::open() {
  failed_ = !file_.open();
  return !failed_;
}

void LineFile::flush() {
  if (!failed_ && !buffer_.empty()) {
    const auto size = static_cast<qint64>(buffer_.size());
    failed_ = file_.write(buffer_.data(), size) != size;
  }
  // Emptied even after a failure, so that further appends cannot pile up.
  buffer_.clear();
}

bool LineFile::finish() {
  flush();
  if (!failed_) failed_ = !file_.finish();
  done_ = true;
  return !failed_;
}

void LineFile::cancel() {
  if (done_) return;
  done_ = true;
  buffer_.clear();
  file_.cancelWriting();
}

QString LineFile::failure() const {
  return QStringLiteral("Nie można zapisać pliku %1: %2").arg(quotedPath(path_), file_.failure());
}

}  // namespace korvalen::batch
