#include "files/film_writer.h"

#include "files/film_encoder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/files/read_film.h"
#include "tests/files/temp_dir.h"

namespace korvalen {
namespace {

// Frame i: bands of a few map colours that move a pixel a frame.
QImage frameOf(QSize size, int i) {
  static const QRgb kColours[] = {qRgb(0, 55, 0), qRgb(0, 155, 0), qRgb(0, 200, 255),
                                  qRgb(0, 255, 255), qRgb(255, 0, 0)};
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, kColours[((x + i) / 8 + y / 12) % 5]);
  return image;
}

double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

struct FilmCase {
  const char* name;
  const char* file;
  double loss;  // the mean difference a frame may keep, per channel
};

class Film : public ::testing::TestWithParam<FilmCase> {};

// Six frames at 10 a second, read back: their number, size and rate, and the first and
// last frames as they were given (within the codec's loss; exactly for a GIF).
TEST_P(Film, ReadsBackTheFramesItWasGiven) {
  const FilmCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(c.file));
  const QSize size(96, 64);
  FilmWriter film;
  ASSERT_FALSE(film.open(path, size, 10));
  for (int i = 0; i < 6; ++i)
    ASSERT_FALSE(film.add(frameOf(size, i)));
  EXPECT_GT(film.bytesWritten(), 0u);
  ASSERT_FALSE(film.finish());
  const testing::ReadFilm read = testing::readFilm(path);
  EXPECT_EQ(read.size, size);
  EXPECT_NEAR(read.fps, 10, 0.01);
  ASSERT_EQ(read.frames.size(), 6u);
  EXPECT_LE(meanDifference(read.frames.front(), frameOf(size, 0)), c.loss);
  EXPECT_LE(meanDifference(read.frames.back(), frameOf(size, 5)), c.loss);
  // Each frame in its place: nearer the frame given at its turn than its neighbours.
  for (std::size_t i = 0; i < read.frames.size(); ++i) {
    for (std::size_t j = 0; j < 6; ++j) {
      if (j == i) continue;
      EXPECT_LT(meanDifference(read.frames[i], frameOf(size, static_cast<int>(i))),
                meanDifference(read.frames[i], frameOf(size, static_cast<int>(j))))
          << "frame " << i << " against " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Film,
                         // Sharp bands of map colours, their chroma halved: a visible loss.
                         ::testing::Values(FilmCase{"Mp4", "rzeki.mp4", 16},
                                           FilmCase{"WebM", "rzeki.webm", 16},
                                           FilmCase{"Gif", "rzeki.gif", 0}),
                         [](const auto& named) { return std::string(named.param.name); });

// Sizes encoders refuse are made even, and a frame of another size is scaled to the film's.
TEST(Film, OddSizesAreMadeEvenAndLargeOnesFitted) {
  EXPECT_EQ(FilmFrameSize(QSize(301, 201)), QSize(300, 200));
  EXPECT_EQ(FilmFrameSize(QSize(1, 1)), QSize(2, 2));
  EXPECT_EQ(FilmFrameSize(QSize(4000, 4000)), QSize(1080, 1080));
  EXPECT_EQ(FilmFrameSize(QSize(4000, 1000)), QSize(1920, 480));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("nieparzysty.mp4"));
  FilmWriter film;
  ASSERT_FALSE(film.open(path, QSize(65, 47), 5));
  EXPECT_EQ(film.size(), QSize(64, 46));
  ASSERT_FALSE(film.add(frameOf(QSize(130, 94), 0)));
  ASSERT_FALSE(film.finish());
  EXPECT_EQ(testing::readFilm(path).size, QSize(64, 46));
}

// A name of another kind is refused at once, in Polish, and nothing is written.
TEST(Film, AnUnknownKindIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rzeki.avi"));
  FilmWriter film;
  const auto error = film.open(path, QSize(64, 64), 10);
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->startsWith(QStringLiteral("Nie można zapisać filmu"))) << error->toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

// Frames of noise, which no codec can make small, until the film fails.
template <typename Film>
std::optional<QString> fillDisk(Film& film) {
  std::mt19937 random(3);
  std::optional<QString> error;
  for (int i = 0; i < 400 && !error; ++i) {
    QImage noise(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x)
        noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000u);
    error = film.add(noise);
  }
  return error ? error : film.finish();
}

// The message tells how many frames the film kept, truly: each of them plays.
void expectPlayableAfterFullDisk(const std::optional<QString>& error, const QString& path) {
  ASSERT_TRUE(error) << "the disk never filled";
  EXPECT_TRUE(error->startsWith(QStringLiteral("Nie można zapisać filmu"))) << error->toStdString();
  EXPECT_TRUE(error->contains(QStringLiteral("brak miejsca na dysku."))) << error->toStdString();
  const qsizetype at = error->indexOf(QStringLiteral("Zapisano klatki: "));
  ASSERT_GE(at, 0) << error->toStdString();
  const int kept = error->mid(at + 17).chopped(1).toInt();
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_GE(kept, 1);
  EXPECT_EQ(static_cast<int>(testing::readFilm(path).frames.size()), kept);
}

// The disk fills up while recording: the Polish message says so and how many frames were
// kept, and the film of those frames plays; the same when a frame fails on the encoder's
// thread, told at a later frame or at the end.
TEST(Film, AFullDiskEndsTheFilmPlayableWithWhatItHas) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  for (const char* name : {"pełny.mp4", "pełny.gif", "pełny.webm"}) {
    SCOPED_TRACE(name);
    const QString path = disk.filePath(name);
    FilmWriter film;
    ASSERT_FALSE(film.open(path, QSize(96, 96), 10));
    expectPlayableAfterFullDisk(fillDisk(film), path);
    EXPECT_FALSE(film.isOpen());
    QFile::remove(path);
  }
  const QString path = disk.filePath("pełny-w-tle.mp4");
  FilmEncoder film;
  ASSERT_FALSE(film.open(path, QSize(96, 96), 10));
  expectPlayableAfterFullDisk(fillDisk(film), path);
  EXPECT_TRUE(film.failure());
}

// Encoded on a thread of its own, a film holds the frames given, in their order, and a
// picture changed after it was handed over leaves the film as it was given.
TEST(Film, TheEncodersThreadKeepsEachFrameAsItWasGiven) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("w-tle.gif"));
  const QSize size(64, 48);
  FilmEncoder film;
  ASSERT_FALSE(film.open(path, size, 10));
  QImage frame = frameOf(size, 0);
  for (int i = 0; i < 12; ++i) {
    frame = frameOf(size, i);
    ASSERT_FALSE(film.add(frame));
    frame.fill(Qt::black);  // written to at once, as the next rain writes its map
  }
  EXPECT_EQ(film.frames(), 12);
  ASSERT_FALSE(film.finish());
  const testing::ReadFilm read = testing::readFilm(path);
  ASSERT_EQ(read.frames.size(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(meanDifference(read.frames[static_cast<std::size_t>(i)], frameOf(size, i)), 0)
        << "frame " << i;
}

}  // namespace
}  // namespace korvalen
