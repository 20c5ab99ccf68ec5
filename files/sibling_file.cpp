#include "files/sibling_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

#include "files/file_errors.h"

namespace korvalen {

SiblingFile::SiblingFile(const QString& target) : target_(target) {
  // A pipe or a device (/dev/null) would be replaced by a plain file.
  struct stat info {};
  const bool exists = ::stat(QFile::encodeName(target).constData(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    failure_ = saveErrorCause(0, target, 0);  // says which: a folder, a pipe, a device
    return;
  }
  // A link is written through, as the other saves do: the file it names is replaced.
  if (exists) target_ = QFileInfo(target).canonicalFilePath();
  // Made here with the permissions a new file gets (the umask applies), or an old file's
  // own, and kept as the library writes over it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name =
        target_ + QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                QLatin1Char('0'));
    errno = 0;
    const int fd =
        ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (exists) ::fchmod(fd, info.st_mode & 07777);
      ::close(fd);
      path_ = name;
      return;
    }
    if (errno != EEXIST) break;
  }
  failure_ = saveErrorCause(errno, target, 0);
}

std::optional<QString> SiblingFile::place() {
  if (failure_) return failure_;
  if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) !=
      0) {
    const int error = errno;
    discard();
    return saveErrorCause(error, target_, 0);
  }
  path_.clear();
  return std::nullopt;
}

QString SiblingFile::writeFailure() const {
  const qint64 written = QFileInfo(path_).size();
  return saveErrorCause(0, target_, written);
}

void SiblingFile::discard() {
  if (!path_.isEmpty()) QFile::remove(path_);
  path_.clear();
}

}  // namespace korvalen
