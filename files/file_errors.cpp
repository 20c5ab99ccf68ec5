#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace korvalen {

QString quotedPath(const QString& path) {
  return QStringLiteral("„%1”").arg(QDir::toNativeSeparators(path));
}

namespace {

QString folderOf(const QString& path) {
  return QFileInfo(path).absolutePath();
}

bool folderExists(const QString& path) {
  return QFileInfo(folderOf(path)).isDir();
}

// Whether this process may create files in the folder of `path`; errno tells why not.
bool folderWritable(const QString& path, int& error) {
  if (::faccessat(AT_FDCWD, QFile::encodeName(folderOf(path)).constData(), W_OK, AT_EACCESS) == 0)
    return true;
  error = errno;
  return false;
}

bool lacksSpace(const QString& path, long long bytes) {
  struct statvfs disk {};
  if (::statvfs(QFile::encodeName(folderOf(path)).constData(), &disk) != 0) return false;
  const auto available =
      static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
  return available < bytes;
}

}  // namespace

QString fileErrorCause(int error, const QString& path, FileAccess access) {
  const bool writing = access == FileAccess::Write;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("brak miejsca na dysku.");
    case EROFS:
      return QStringLiteral("dysk jest tylko do odczytu.");
    case EACCES:
    case EPERM:
      if (!writing) return QStringLiteral("brak uprawnień do odczytu pliku.");
      if (QFileInfo::exists(path)) return QStringLiteral("brak uprawnień do zapisu pliku.");
      return QStringLiteral("brak uprawnień do zapisu w folderze.");
    case EISDIR:
      return QStringLiteral("to jest folder, nie plik.");
    case ENOENT:
    case ENOTDIR:
      return folderExists(path) ? QStringLiteral("plik nie istnieje.")
                                : QStringLiteral("folder nie istnieje.");
    case ENOMEM:
      return QStringLiteral("za mało pamięci.");
    case EIO:
      return writing ? QStringLiteral("błąd zapisu na dysku.")
                     : QStringLiteral("błąd odczytu z dysku.");
    case EFBIG:
      return QStringLiteral("plik jest za duży dla tego dysku.");
    case ENAMETOOLONG:
      return QStringLiteral("nazwa pliku jest za długa.");
    case ELOOP:
      return QStringLiteral("za dużo dowiązań symbolicznych w ścieżce.");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("za dużo otwartych plików.");
    default:
      return writing ? QStringLiteral("błąd zapisu (kod systemu %1).").arg(error)
                     : QStringLiteral("błąd odczytu (kod systemu %1).").arg(error);
  }
}

QString saveErrorCause(int error, const QString& path, long long bytes) {
  const QFileInfo target(path);
  if (target.isDir()) return fileErrorCause(EISDIR, path, FileAccess::Write);
  // A file is written beside its target and put in its place, which a pipe or a device
  // cannot take.
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
    return QStringLiteral("to nie jest zwykły plik, lecz potok, gniazdo lub urządzenie.");
  if (!folderExists(path)) return QStringLiteral("folder nie istnieje.");
  if (error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO)
    return fileErrorCause(error, path, FileAccess::Write);
  if (target.exists() && !target.isWritable())
    return QStringLiteral("brak uprawnień do zapisu pliku.");
  int folderError = 0;
  if (!folderWritable(path, folderError)) {
    return folderError == EROFS ? fileErrorCause(EROFS, path, FileAccess::Write)
                                : QStringLiteral("brak uprawnień do zapisu w folderze.");
  }
  // What was written is gone with the temporary file, so the space may look free again.
  if (lacksSpace(path, bytes)) return fileErrorCause(ENOSPC, path, FileAccess::Write);
  if (error != 0) return fileErrorCause(error, path, FileAccess::Write);
  return QStringLiteral("błąd zapisu.");
}

}  // namespace korvalen
