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

std::vector<std::string> linesOf(QIODevice& device, bool* failed = nullptr,
                                 std::size_t maxLine = 100) {
  LineReader reader(device, maxLine);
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

// A device with no end: it gives `byte` for as long as it is read, and counts.
class EndlessDevice : public QIODevice {
 public:
  explicit EndlessDevice(char byte) : byte_(byte) { open(QIODevice::ReadOnly); }
  qint64 given = 0;

 protected:
  qint64 readData(char* data, qint64 max) override {
    std::memset(data, byte_, static_cast<std::size_t>(max));
    given += max;
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  char byte_;
};

TEST(LineReader, LineUpToTheLimitComesWholeOneLongerIsRefused) {
  const std::size_t limit = 3 << 20;  // longer than the reader's usual buffer
  QByteArray bytes = QByteArray(limit, 'x') + "\r\n" + QByteArray(limit + 1, 'y') + "\nend\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  LineReader reader(buffer, limit);
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.size(), limit);
  EXPECT_FALSE(reader.next(line));
  EXPECT_TRUE(reader.tooLong());
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(reader.lineNumber(), 1);
}

// A line at the limit, then lone CRs in any number that a file may hold, then its end.
TEST(LineReader, LoneReturnsDoNotCountTowardsTheLimit) {
  const std::string longest(48000, '7');
  for (const std::size_t returns : {1u, 2u, 5000u, 300000u}) {
    QBuffer device;
    device.setData(QByteArray::fromStdString(longest + std::string(returns, '\r') + "\n1\n"));
    device.open(QIODevice::ReadOnly);
    LineReader reader(device, 48000);
    std::string_view line;
    ASSERT_TRUE(reader.next(line)) << returns;
    EXPECT_EQ(line, longest);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "1");
  }
}

// More than a million lone CRs in one line are no file's: the line is refused all the same.
TEST(LineReader, AMillionLoneReturnsAreRefused) {
  QBuffer device;
  device.setData(QByteArray::fromStdString("1" + std::string(1'200'000, '\r') + "2\n3\n"));
  device.open(QIODevice::ReadOnly);
  LineReader reader(device, 48000);
  std::string_view line;
  EXPECT_FALSE(reader.next(line));
  EXPECT_TRUE(reader.tooLong());
}

TEST(LineReader, EndlessLineIsRefusedWithoutReadingOn) {
  for (const char byte : {'0', '\r', '\0'}) {
    EndlessDevice device(byte);
    LineReader reader(device, 48000);
    std::string_view line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(reader.tooLong());
    EXPECT_LE(device.given, 4 << 20);
  }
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
