#pragma once

#include <QSaveFile>
#include <QString>
#include <optional>

namespace korvalen {

// A file being written in place of `path`: the old file stays as it was until the whole
// new one is written and committed. Every write goes straight to the system, so that
// the error number of a failed write is at hand to tell its cause in the program's language.
class TargetFile : public QSaveFile {
 public:
  explicit TargetFile(const QString& path) : QSaveFile(path), path_(path) {}

  bool open();
  // Replaces the old file by the new one; false when that failed.
  bool finish();
  // Why opening, writing or finishing failed, in the program's language.
  QString failure() const;

 protected:
  qint64 writeData(const char* data, qint64 length) override;

 private:
  void keepError();

  QString path_;
  int error_ = 0;
  long long bytes_ = 0;
};

// Writes `content` in place of the file at `path`, whole or not at all; the cause of a
// failure in the program's language, or nothing.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& content);

}  // namespace korvalen
