#include "files/target_file.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "files/file_errors.h"

namespace korvalen {

void TargetFile::keepError() {
  // Qt's file engine sets its error from errno just before it returns; nothing between
  // that and here makes a system call that fails.
  if (error_ == 0) error_ = errno;
}

bool TargetFile::open() {
  // The new file would be renamed over a pipe or a device (/dev/null) and put a plain
  // file in its place.
  struct stat info {};
  if (::stat(QFile::encodeName(path_).constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    error_ = EINVAL;
    return false;
  }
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

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& content) {
  TargetFile file(path);
  if (file.open() && file.write(content) == content.size() && file.finish()) return std::nullopt;
  const QString cause = file.failure();
  file.cancelWriting();
  return cause;
}

}  // namespace korvalen
