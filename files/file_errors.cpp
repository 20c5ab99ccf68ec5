#include "files/file_errors.h"

#include <QDir>
#include <QFileInfo>

namespace korvalen {

QString quotedPath(const QString& path) {
  return QStringLiteral("„%1”").arg(QDir::toNativeSeparators(path));
}

namespace {

QString missingPlace(const QString& path) {
  const QFileInfo info(path);
  if (!info.absoluteDir().exists()) return QStringLiteral("folder nie istnieje.");
  if (info.isDir()) return QStringLiteral("to jest folder, nie plik.");
  return {};
}

}  // namespace

QString fileErrorCause(const QFileDevice& file, const QString& path) {
  switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: {
      const QString place = missingPlace(path);
      if (!place.isEmpty()) return place;
      if (!(file.openMode() & QIODevice::WriteOnly) && !QFileInfo::exists(path))
        return QStringLiteral("plik nie istnieje.");
      return QStringLiteral("brak dostępu do pliku.");
    }
    case QFileDevice::ReadError:
      return QStringLiteral("błąd odczytu.");
    case QFileDevice::WriteError:
      return QStringLiteral("błąd zapisu (być może brak miejsca na dysku).");
    case QFileDevice::ResourceError:
      return QStringLiteral("brak zasobów systemu (miejsca na dysku lub pamięci).");
    default: {
      const QString place = missingPlace(path);
      if (!place.isEmpty()) return place;
      if (!QFileInfo::exists(path)) return QStringLiteral("plik nie istnieje.");
      return QStringLiteral("błąd wejścia/wyjścia (%1).").arg(file.errorString());
    }
  }
}

QString pictureErrorCause(const QImageReader& reader, const QString& path) {
  switch (reader.error()) {
    case QImageReader::FileNotFoundError: {
      const QString place = missingPlace(path);
      return place.isEmpty() ? QStringLiteral("plik nie istnieje.") : place;
    }
    case QImageReader::DeviceError:
      return QStringLiteral("nie można odczytać pliku.");
    case QImageReader::UnsupportedFormatError:
      return QStringLiteral("to nie jest obraz w znanym formacie.");
    case QImageReader::InvalidDataError:
      return QStringLiteral("obraz jest uszkodzony.");
    default:
      return QStringLiteral("nie można odczytać obrazu.");
  }
}

}  // namespace korvalen
