#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cstring>

#include "files/line_reader.h"

namespace korvalen {
namespace {

// A device that gives its bytes, then fails.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    if (given_ == bytes_.size()) return -1;
    const qint64 n = std::min<qint64>(max, bytes_.size() - given_);
    std::memcpy(data, bytes_.constData() + given_, static_cast<std::size_t>(n));
    given_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qint64 given_ = 0;
};

std::vector<std::string> linesOf(QIODevice& device, bool* failed = nullptr) {
  LineReader reader(device);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line))
    lines.emplace_back(line);
  if (failed != nullptr) *failed = reader.failed();
  return lines;
}

TEST(LineReader, EndsOfEveryKind) {
  QByteArray bytes("a\r\nb\nc\rd\n\nlast");
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(linesOf(buffer), (std::vector<std::string>{"a", "b", "cd", "", "last"}));
}

TEST(LineReader, LineLongerThanTheBufferComesWhole) {
  QByteArray bytes = QByteArray(3 << 20, 'x') + "\r\nend\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const auto lines = linesOf(buffer);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 3u << 20);
  EXPECT_EQ(lines[1], "end");
}

TEST(LineReader, ReadFailureIsNotAnEndOfFile) {
  FailingDevice device("1 2 \n#.");
  bool failed = false;
  const auto lines = linesOf(device, &failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(lines, std::vector<std::string>{"1 2 "});  // the half-read line is not given
}

}  // namespace
}  // namespace korvalen
