#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

namespace korvalen {

// The largest R + G + B of 16-bit channels: white.
inline constexpr std::uint32_t kWhiteSum = 3 * 65535;

// What the import needs of a picture: the brightness of the part the terrain uses.
struct PictureSums {
  int width = 0, height = 0;          // as the picture declares
  int usedWidth = 0, usedHeight = 0;  // min(side, kMaxTerrainSide)
  // R + G + B of the used part, by column: [x * usedHeight + y], 0-based, so that the
  // import reads each terrain column from one run of memory. Of 8-bit channels (0..765)
  // whole; of deep ones (0..kWhiteSum) their low 16 bits.
  std::vector<std::uint16_t> sums;
  // Whether the picture had more than 8 bits a channel. Its sums take 18 bits, and the
  // top two of each are kept apart, four sums a byte, rather than doubling every sum
  // for two bits: the import's budget is tight for a deep picture that Qt decodes whole.
  bool deep = false;
  std::vector<std::uint8_t> topBits;  // sum i's in byte i / 4, from bit 2 * (i % 4)

  // Sum i on the scale of 16-bit channels, 0..kWhiteSum: an 8-bit channel v counts as
  // v * 257, so that an 8-bit white is a 16-bit one.
  std::uint32_t at(std::size_t i) const {
    if (!deep) return std::uint32_t{sums[i]} * 257;
    return sums[i] | (std::uint32_t{topBits[i / 4]} >> (i % 4 * 2) & 3u) << 16;
  }
};

enum class PictureFailure { NotAPicture, Damaged, Truncated, TooLarge, OutOfMemory, ReadError };

struct PictureError {
  PictureFailure failure;
  int width = 0, height = 0;  // TooLarge: the picture's size
  qint64 neededBytes = 0;     // TooLarge: what reading it would take
  qint64 budgetBytes = 0;     // TooLarge: what the import may use
};

// Reads the part of a picture that a terrain takes: its left and top kMaxTerrainSide
// pixels, and only those where the format allows it. `device` is open for reading and
// positioned at the picture's start; it may be a file or a buffer. The format is told
// from the content, never from a name. A picture is read only when that part decodes
// completely, within the memory the import may use (see importBudgetBytes).
std::variant<PictureSums, PictureError> ReadPictureSums(QIODevice& device);

// Patterns of the names that pictures the import reads usually have ("*.png", ...): the
// formats with readers of our own and those Qt's plugins read here.
QStringList PictureNamePatterns();

// The cause in the program's language, ending with ".".
QString describePictureError(const PictureError& error);

// The memory an import of a picture may take beyond the terrain it makes: half the
// terrain (about 13 bytes a cell with its maps) and 64 MB.
qint64 importBudgetBytes(int usedWidth, int usedHeight);

}  // namespace korvalen
