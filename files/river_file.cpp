/*
 * Turns the terrain and its parameters into a text file and back, with every failure returned as a
 * ready message rather than thrown. Saving builds the text in memory, passes it to the target file
 * in large pieces and leaves the old file alone until the final commit. Opening parses into a
 * private copy first, and the simulation's grids, scalars and controls are touched only after the
 * last line has been accepted. Both directions walk the columns twice, heights first and marks
 * second, and handle events between columns, so other handlers can run in the middle of either.
 */
#include "files/river_file.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <charconv>
#include <limits>
#include <string>

#include "core/stop_request.h"
#include "core/terrain/redraw.h"
#include "files/file_errors.h"
#include "files/line_reader.h"
#include "files/source_file.h"
#include "files/target_file.h"

namespace korvalen {

namespace {

// Held in 64 bits so that a parser can compare against the limits, and form kInt32Max + 1, without
// overflow.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The longest line a river file has: a column of the highest terrain, each height of at
// most 11 characters ("-2147483648") followed by a space.
constexpr std::size_t kMaxLineBytes = std::size_t{kMaxTerrainSide} * 12;

// A line as it is quoted in a message: UTF-8 where it is valid UTF-8, otherwise one
// character per byte; control characters escaped, long lines shortened.
QString lineText(std::string_view line) {
  constexpr qsizetype kShown = 40;
  const QByteArray bytes(line.data(), static_cast<qsizetype>(line.size()));
  // Stateless makes a sequence cut off at the end of the line count as an error, so such a line
  // takes the Latin-1 path too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return PrintableText(text, kShown);
}

// Heights and marks of a file, by column, before they become the terrain.
struct FileTerrain {
  std::int32_t width = 0, height = 0, maxHeight = 0, waterLevel = 0;
  std::int32_t neighbour = 0, erosion = 0, avalanche = 0;
  ColumnGrid<std::int32_t> heights;
  ColumnGrid<std::uint8_t> marks;
};

// A height line without its end: fields of an optional "-" and decimal digits within
// 32 bits, one space after each but the last; exactly `rows` of them into out[1..rows].
bool parseHeightLine(std::string_view line, std::int32_t* out, std::size_t rows) {
  // Walks the line once without allocating. Slot 0 of `out` is not written, so `out` needs rows +
  // 1 elements; on false, the fields before the bad one have already been stored.
  const char* p = line.data();
  const char* const end = p + line.size();
  for (std::size_t k = 1; k <= rows; ++k) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::int64_t value = 0;
    // The cast turns a character below '0' into a large number, so one comparison covers both
    // ends: a space gives 32 - 48 = -16, which becomes 240.
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
      // Past 2^31 the field is too large whatever follows; leading zeros are fine.
      if (value <= kInt32Max + 1) value = value * 10 + (*p - '0');
      ++p;
    }
    // No digit was read: an empty line, a lone "-" or a second space in a row ends here.
    if (p == digits) return false;
    if (negative) value = -value;
    // Checked after the sign is applied, so "-2147483648" passes and "2147483648" does not.
    if (value < kInt32Min || value > kInt32Max) return false;
    out[k] = static_cast<std::int32_t>(value);
    if (k < rows) {
      if (p == end || *p != ' ') return false;
      ++p;
    }
  }
  // Anything left after the last field, even one more space, makes the line invalid.
  return p == end;
}

// Ends an operation that failed: the status line is cleared, and the message names the
// file (%1 of `message`) and the cause (%2).
std::optional<QString> failure(Host& host, const QString& message, const QString& path,
                               const QString& cause) {
  host.setStatus({});
  host.setProgress(0);
  // Both arguments go in through one call, so a "%2" inside the file's name is not taken for the
  // place of the cause.
  return message.arg(quotedPath(path), cause);
}

QString cannotSave() {
  return QCoreApplication::translate("RiverFile", "Nie można zapisać pliku %1: %2");
}

}  // namespace

std::optional<std::int32_t> parseHeaderInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  // The prefix comes after the sign, so "-$10" is -16. A lone "0" has no x behind it and stays
  // decimal.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a prefix with no digits after it, such as "-" or "0x", is not a number.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Tested at each digit, so `value` cannot overflow 64 bits however long the text is. One more
    // than the maximum is let through here for the sake of -2147483648; without the minus, the
    // range test below refuses it.
    if (value > kInt32Max + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < kInt32Min || value > kInt32Max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<QString> SaveRiverFile(Simulation& sim, const QString& path) {
  TargetFile file(path);
  if (!file.open()) {
    return failure(sim.host, cannotSave(), path, file.failure());
  }
  // The failed write has already cancelled the file and cleared the status line, so its message is
  // passed on as it is.
  if (auto error = WriteRiverFile(sim, file)) return error;
  if (!file.finish()) {
    return failure(sim.host, cannotSave(), path, file.failure());
  }
  return std::nullopt;
}

std::optional<QString> WriteRiverFile(Simulation& sim, TargetFile& file) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  // The cause is worked out by the caller before the file is cancelled here.
  const auto fail = [&](const QString& cause) {
    file.cancelWriting();
    return failure(host, cannotSave(), file.fileName(), cause);
  };

  host.setStatus({Status::SavingFile});

  std::string text;
  const auto number = [&](long long v) {
    // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  // Writes only once about a megabyte has gathered, since each write to the target goes straight
  // to the system. True may therefore mean that the text is still waiting in memory.
  const auto flush = [&]() {
    if (text.size() < (1u << 20)) return true;
    const bool ok = file.write(text.data(), static_cast<qint64>(text.size())) ==
                    static_cast<qint64>(text.size());
    text.clear();
    return ok;
  };
  // The order is the file's format: OpenRiverFile assigns the header lines to its fields in this
  // same sequence.
  for (const long long v :
       {static_cast<long long>(t.TerrainWidth), static_cast<long long>(t.TerrainHeight),
        static_cast<long long>(t.MaxHeight), static_cast<long long>(t.WaterLevel),
        static_cast<long long>(host.read(Param::edNeighbour)),
        static_cast<long long>(host.read(Param::edErosion)),
        static_cast<long long>(host.read(Param::edAvalanche))}) {
    number(v);
    text += "\r\n";
  }

  // A handler run while events are handled may replace the terrain: the file would
  // then mix two terrains, so the save is given up and the old file kept.
  GridWatch watch(t);
  const int width = t.TerrainWidth;
  const int height = t.TerrainHeight;
  for (int block = 0; block < 2; ++block) {
    host.setProgressMax(host.read(Param::edWidth));
    for (int x = 1; x <= width; ++x) {
      host.setProgress(x);
      // Must come before the column is read, because the events handled here may change the grid.
      if (!watch.pump(host))
        return fail(Closing(t) ? QCoreApplication::translate("RiverFile", "program kończy pracę.")
                               : QCoreApplication::translate(
                                     "RiverFile", "teren zmienił się w trakcie zapisu."));
      if (block == 0) {
        for (int y = 1; y <= height; ++y) {
          // The last height gets a space too, so heights 5 and 7 become "5 7 "; the reader drops
          // that final space.
          number(t.Heights(x, y));
          text += ' ';
        }
      } else {
        const auto& flags = t.RiverFlags.column(x);
        for (int y = 1; y <= height; ++y)
          text += flags[static_cast<std::size_t>(y)] != 0 ? '#' : '.';
      }
      text += "\r\n";
      if (!flush()) return fail(file.failure());
    }
  }
  // Writes what stayed below the threshold of `flush`; without it the end of the file would be
  // missing. Committing is left to the caller.
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return fail(file.failure());
  host.setStatus({});
  host.setProgress(0);
  return std::nullopt;
}

std::optional<QString> OpenRiverFile(Simulation& sim, const QString& path) {
  Host& host = sim.host;
  const auto fail = [&](const QString& cause) {
    return failure(host,
                   QCoreApplication::translate("RiverFile", "Nie można otworzyć pliku %1: %2"),
                   path, cause);
  };

  host.setStatus({Status::OpeningFile});
  QString cause;
  const std::unique_ptr<SourceFile> file = SourceFile::open(path, cause);
  if (!file) return fail(cause);
  LineReader reader(*file, kMaxLineBytes);
  std::string_view line;
  // Called only after `next` has returned false, to tell a read failure, an overlong line and an
  // early end apart. The line at fault is the one after the last line delivered, hence the + 1.
  const auto readError = [&]() {
    if (reader.failed()) return fail(file->readFailure());
    if (reader.tooLong())
      return fail(QCoreApplication::translate("RiverFile",
                                              "wiersz %1 jest dłuższy niż %2 znaków, a żaden "
                                              "wiersz pliku rzeki nie bywa tak długi.")
                      .arg(reader.lineNumber() + 1)
                      .arg(kMaxLineBytes));
    return fail(QCoreApplication::translate("RiverFile", "plik kończy się przed wierszem %1.")
                    .arg(reader.lineNumber() + 1));
  };

  FileTerrain f;
  std::int32_t* header[] = {&f.width,     &f.height,  &f.maxHeight, &f.waterLevel,
                            &f.neighbour, &f.erosion, &f.avalanche};
  for (std::int32_t* field : header) {
    if (!reader.next(line)) return readError();
    const std::optional<std::int32_t> value = parseHeaderInteger(line);
    if (!value)
      return fail(
          QCoreApplication::translate("RiverFile", "wiersz %1 („%2”) nie jest liczbą całkowitą.")
              .arg(reader.lineNumber())
              .arg(lineText(line)));
    *field = *value;
  }
  // Whole sentences, so that each side may be said in its own words.
  if (f.width < 1 || f.width > kMaxTerrainSide)
    return fail(QCoreApplication::translate(
                    "RiverFile", "Szerokość terenu %1 nie mieści się w przedziale od 1 do %2.")
                    .arg(f.width)
                    .arg(kMaxTerrainSide));
  // Both sides must be within range before the grids are sized from them.
  if (f.height < 1 || f.height > kMaxTerrainSide)
    return fail(QCoreApplication::translate(
                    "RiverFile", "Wysokość terenu %1 nie mieści się w przedziale od 1 do %2.")
                    .arg(f.height)
                    .arg(kMaxTerrainSide));

  const auto columns = static_cast<std::size_t>(f.width);
  const auto rows = static_cast<std::size_t>(f.height);
  f.heights.resize(f.width, f.height);
  f.marks.resize(f.width, f.height);
  for (int block = 0; block < 2; ++block) {
    host.setProgressMax(host.read(Param::edWidth));
    for (std::size_t x = 1; x <= columns; ++x) {
      host.setProgress(static_cast<int>(x));
      // Handlers may change the terrain here without harm to the reading, as nothing parsed so far
      // is in it; only closing the program stops the work.
      host.processMessages();
      if (Closing(sim.terrain))
        return fail(QCoreApplication::translate("RiverFile", "program kończy pracę."));
      if (!reader.next(line)) return readError();
      if (block == 1) {
        // Looser than the heights: any character but "#" counts as no mark, characters past the
        // last row are ignored, and a short line leaves the remaining cells as `resize` made them.
        const std::span<std::uint8_t> marks = f.marks.column(static_cast<int>(x));
        for (std::size_t y = 1; y <= rows && y <= line.size(); ++y)
          marks[y] = line[y - 1] == '#';
        continue;
      }
      // The space after the last value is written by the program; a line without it
      // keeps its last value whole.
      if (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      const std::span<std::int32_t> heights = f.heights.column(static_cast<int>(x));
      if (!parseHeightLine(line, heights.data(), rows))
        return fail(QCoreApplication::translate("RiverFile",
                                                "wiersz %1 nie zawiera %2 wysokości (liczb "
                                                "całkowitych oddzielonych spacjami).")
                        .arg(reader.lineNumber())
                        .arg(f.height));
    }
  }
  file->close();

  // The file is whole: now it becomes the terrain.
  TerrainState& t = sim.terrain;
  // The grids are moved, not copied, so `f` must not be asked for them afterwards. The repaint
  // comes after the scalars and controls are set, so that it finds the new terrain complete.
  ReplaceGrid(sim, std::move(f.heights), std::move(f.marks));
  t.MaxHeight = f.maxHeight;
  t.WaterLevel = f.waterLevel;
  host.write(Param::edNeighbour, f.neighbour);
  host.write(Param::edErosion, f.erosion);
  host.write(Param::edAvalanche, f.avalanche);
  RedrawMaps(sim);
  host.setStatus({});
  host.setProgress(0);
  return std::nullopt;
}

}  // namespace korvalen
