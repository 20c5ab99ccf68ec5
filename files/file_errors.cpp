/*
 * Turns error numbers and the state of the disk into messages for the user. A failed save enters
 * through saveErrorCause, which looks at the target and its folder before it trusts the number,
 * and hands the cases it settles on to fileErrorCause for their text. The helpers look at the
 * parent folder, since that is where a new file is created. File names enter a message through
 * quotedPath, which relies on PrintableText to escape them.
 */
#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace korvalen {

QString quotedPath(const QString& path) {
  // Quotation marks differ between languages.
  return QCoreApplication::translate("FileErrors", "„%1”")
      .arg(PrintableText(QDir::toNativeSeparators(path)));
}

QString PrintableText(const QString& text, qsizetype shown) {
  QString printable;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Control characters end at U+009F, so two hex digits hold each of them: a line feed becomes
    // \x0a.
    const QString piece = c.category() == QChar::Other_Control
                              ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                              : QString(c);
    // A pair of surrogates is one character: it is not cut in two.
    const qsizetype pair = c.isHighSurrogate() && i + 1 < text.size() ? 1 : 0;
    // The piece is measured whole, so an escape is never split: with shown = 3, "ab" and a line
    // feed give "ab…". The mark comes on top of the limit, and lengths count UTF-16 units.
    if (shown >= 0 && printable.size() + piece.size() + pair > shown) {
      printable += QStringLiteral("…");
      break;
    }
    printable += piece;
    // Takes the second half of the pair along and steps past it, so the loop does not meet it
    // again.
    if (pair != 0) printable += text[++i];
  }
  return printable;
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
  // AT_EACCESS asks for the effective user and group, the ones that count when a file is created.
  if (::faccessat(AT_FDCWD, QFile::encodeName(folderOf(path)).constData(), W_OK, AT_EACCESS) == 0)
    return true;
  error = errno;
  return false;
}

bool lacksSpace(const QString& path, long long bytes) {
  struct statvfs disk {};
  // Unknown free space is not reported as a full disk.
  if (::statvfs(QFile::encodeName(folderOf(path)).constData(), &disk) != 0) return false;
  // f_bavail counts blocks open to ordinary users, in units of f_frsize: 10 blocks of 4096 hold a
  // save of 40960 bytes but not one of 40961.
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
      return QCoreApplication::translate("FileErrors", "brak miejsca na dysku.");
    case EROFS:
      return QCoreApplication::translate("FileErrors", "dysk jest tylko do odczytu.");
    case EACCES:
    case EPERM:
      if (!writing)
        return QCoreApplication::translate("FileErrors", "brak uprawnień do odczytu pliku.");
      // An existing file is blamed itself; for a new one the folder must have refused.
      if (QFileInfo::exists(path))
        return QCoreApplication::translate("FileErrors", "brak uprawnień do zapisu pliku.");
      return QCoreApplication::translate("FileErrors", "brak uprawnień do zapisu w folderze.");
    case EISDIR:
      return QCoreApplication::translate("FileErrors", "to jest folder, nie plik.");
    case ENOENT:
    case ENOTDIR:
      // The number is the same whether the file or its folder is missing, so the folder decides.
      return folderExists(path) ? QCoreApplication::translate("FileErrors", "plik nie istnieje.")
                                : QCoreApplication::translate("FileErrors", "folder nie istnieje.");
    case ENOMEM:
      return QCoreApplication::translate("FileErrors", "za mało pamięci.");
    case EIO:
      return writing ? QCoreApplication::translate("FileErrors", "błąd zapisu na dysku.")
                     : QCoreApplication::translate("FileErrors", "błąd odczytu z dysku.");
    case EFBIG:
      return QCoreApplication::translate("FileErrors", "plik jest za duży dla tego dysku.");
    case ENAMETOOLONG:
      return QCoreApplication::translate("FileErrors", "nazwa pliku jest za długa.");
    case ELOOP:
      return QCoreApplication::translate("FileErrors", "za dużo dowiązań symbolicznych w ścieżce.");
    case EMFILE:
    case ENFILE:
      return QCoreApplication::translate("FileErrors", "za dużo otwartych plików.");
    default:
      return writing ? QCoreApplication::translate("FileErrors", "błąd zapisu (kod systemu %1).")
                           .arg(error)
                     : QCoreApplication::translate("FileErrors", "błąd odczytu (kod systemu %1).")
                           .arg(error);
  }
}

QString saveErrorCause(int error, const QString& path, long long bytes) {
  const QFileInfo target(path);
  if (target.isDir()) return fileErrorCause(EISDIR, path, FileAccess::Write);
  // A file is written beside its target and put in its place, which a pipe or a device
  // cannot take.
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes. A target that does not exist
  // yet fails the call and goes on to the folder checks.
  if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
    return QCoreApplication::translate(
        "FileErrors", "to nie jest zwykły plik, lecz potok, gniazdo lub urządzenie.");
  if (!folderExists(path)) return QCoreApplication::translate("FileErrors", "folder nie istnieje.");
  // These numbers name the disk's trouble outright, so they go before the permission checks, which
  // could put the blame elsewhere.
  if (error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO)
    return fileErrorCause(error, path, FileAccess::Write);
  if (target.exists() && !target.isWritable())
    return QCoreApplication::translate("FileErrors", "brak uprawnień do zapisu pliku.");
  int folderError = 0;
  // A read-only disk also refuses here, and folderError tells it from missing permissions.
  if (!folderWritable(path, folderError)) {
    return folderError == EROFS
               ? fileErrorCause(EROFS, path, FileAccess::Write)
               : QCoreApplication::translate("FileErrors", "brak uprawnień do zapisu w folderze.");
  }
  // What was written is gone with the temporary file, so the space may look free again.
  if (lacksSpace(path, bytes)) return fileErrorCause(ENOSPC, path, FileAccess::Write);
  // Zero means no system call failed, which leaves only the general message.
  if (error != 0) return fileErrorCause(error, path, FileAccess::Write);
  return QCoreApplication::translate("FileErrors", "błąd zapisu.");
}

}  // namespace korvalen
