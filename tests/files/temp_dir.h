#pragma once

#include <sys/mount.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace korvalen::testing {

inline QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// A folder on a small file system of its own, which fills up: 64 KB of tmpfs, where
// this process may mount one (mounted() says).
class SmallDisk {
 public:
  SmallDisk() : path_(QFile::encodeName(dir_.path())) {
    mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString filePath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

 private:
  QTemporaryDir dir_;
  QByteArray path_;
  bool mounted_ = false;
};

}  // namespace korvalen::testing
