#include "files/sibling_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>

#include "files/file_errors.h"

namespace korvalen {

namespace {

// The mark of our temporary files beside NAME: NAME.korvalen-HOST-PID-RANDOM.tmp, the
// machine and the process that write it.
QString mark() {
  // A name of letters and digits: a host's name may hold a dash or a dot.
  static const QString host = [] {
    QString name = QSysInfo::machineHostName();
    name.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return name.isEmpty() ? QStringLiteral("host") : name;
  }();
  return QStringLiteral(".korvalen-") + host + QLatin1Char('-');
}

// Temporary files of ours beside `target` whose process is gone: one ended by force
// (kill -9, a power cut) before it could remove its own. Only this machine's processes
// can be asked (a folder shared over the network may hold another's at work), and one
// of another user (EPERM) may still be writing: those are let be.
void removeLeftovers(const QString& target) {
  const QFileInfo info(target);
  const QString prefix = info.fileName() + mark();
  const QDir folder(info.absolutePath());
  for (const QString& name : folder.entryList({prefix + QStringLiteral("*.tmp")},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
    bool number = false;
    const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&number);
    if (!number || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
      QFile::remove(folder.filePath(name));
  }
}

}  // namespace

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
  removeLeftovers(target_);
  // Made here with the permissions a new file gets (the umask applies), or an old file's
  // own, and kept as the library writes over it. Its name tells which process made it,
  // so that the next export can clear it away should that process be killed.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = target_ + mark() +
                         QStringLiteral("%1-%2.tmp")
                             .arg(::getpid())
                             .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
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
