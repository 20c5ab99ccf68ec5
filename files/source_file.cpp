/*
 * Opens a regular file on a descriptor of its own and hands it to Qt as an unbuffered device. The
 * static open makes the checks and constructs the object, so that an instance starts with a valid
 * descriptor; reads and seeks then go straight to it. A read that fails leaves its errno behind,
 * which readFailure later turns into text.
 */
#include "files/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cerrno>

#include "files/file_errors.h"

namespace korvalen {

namespace {

QString notRegular(const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    return QCoreApplication::translate("FileErrors", "to jest folder, nie plik.");
  return QCoreApplication::translate(
      "FileErrors", "to nie jest zwykły plik, lecz potok, gniazdo lub urządzenie.");
}

}  // namespace

SourceFile::SourceFile(int fd, qint64 size, QString path)
    : fd_(fd), size_(size), path_(std::move(path)) {}

SourceFile::~SourceFile() {
  // May follow an explicit close: fd_ is -1 by then, so a number the system has since given to
  // another file is not closed.
  SourceFile::close();
}

std::unique_ptr<SourceFile> SourceFile::open(const QString& path, QString& cause) {
  const QByteArray name = QFile::encodeName(path);
  // Looked at before it is opened: opening a FIFO for reading waits for a writer.
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    cause = fileErrorCause(errno, path, FileAccess::Read);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    cause = notRegular(info);
    return nullptr;
  }
  // The name may lead elsewhere by now: the open does not wait, and the file is looked
  // at again once it is open.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    cause = fileErrorCause(errno, path, FileAccess::Read);
    return nullptr;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    cause = notRegular(info);
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::unique_ptr<SourceFile> file(new SourceFile(fd, info.st_size, path));
  // Named in full, since the static open hides the one inherited from QIODevice.
  file->QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  return file;
}

bool SourceFile::seek(qint64 pos) {
  // The descriptor moves first; Qt's own position follows only if that worked.
  if (fd_ < 0 || ::lseek(fd_, pos, SEEK_SET) < 0) return false;
  return QIODevice::seek(pos);
}

void SourceFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  QIODevice::close();
}

QString SourceFile::readFailure() const {
  return readError_ == 0 ? QString() : fileErrorCause(readError_, path_, FileAccess::Read);
}

qint64 SourceFile::readData(char* data, qint64 maxSize) {
  for (;;) {
    const ssize_t got = ::read(fd_, data, static_cast<std::size_t>(maxSize));
    if (got >= 0) return got;
    // A signal came before any byte did: read again.
    if (errno == EINTR) continue;
    readError_ = errno;
    return -1;
  }
}

}  // namespace korvalen
