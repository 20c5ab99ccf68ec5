#include "files/target_file.h"

#include <cerrno>

#include "files/file_errors.h"

namespace korvalen {

void TargetFile::keepError() {
  // Qt's file engine sets its error from errno just before it returns; nothing between
  // that and here makes a system call that fails.
  if (error_ == 0) error_ = errno;
}

bool TargetFile::open() {
  errno = 0;
  if (QSaveFile::open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
  keepError();
  return false;
}

qint64 TargetFile::writeData(const char* data, qint64 length) {
  bytes_ += length;
  errno = 0;
  const qint64 written = QSaveFile::writeData(data, length);
  if (written != length) keepError();
  return written;
}

bool TargetFile::finish() {
  errno = 0;
  if (QSaveFile::commit()) return true;
  keepError();
  return false;
}

QString TargetFile::failure() const {
  return saveErrorCause(error_, path_, bytes_);
}

}  // namespace korvalen
