#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace korvalen {

// A file opened for reading that is known to be a regular file. A FIFO, a device or a
// socket is refused before it is opened, and the open itself cannot block, so a name
// that leads to one never hangs the window. Read failures keep their error number, so
// that the cause can be told in the program's language.
class SourceFile : public QIODevice {
 public:
  ~SourceFile() override;

  // The opened file, or null with `cause` set (in the program's language, ending with ".").
  static std::unique_ptr<SourceFile> open(const QString& path, QString& cause);

  bool isSequential() const override { return false; }
  qint64 size() const override { return size_; }
  bool seek(qint64 pos) override;
  void close() override;

  // Why the last read failed, in the program's language; empty when none failed.
  QString readFailure() const;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  SourceFile(int fd, qint64 size, QString path);

  int fd_;
  qint64 size_;
  QString path_;
  int readError_ = 0;
};

}  // namespace korvalen
