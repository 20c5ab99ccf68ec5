// PGM and PPM of more than 8 bits a sample, read a row at a time: only the rows the
// terrain uses, and of each raw row only the bytes of its used columns. The shallower
// ones are Qt's, as they always were.

#include <algorithm>
#include <climits>

#include "core/terrain/terrain_state.h"
#include "files/picture_format.h"

namespace korvalen {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Each sample's value on the 16-bit scale, rounded, up to the largest the header allows:
// a sample keeps its share of white, so that 512 of 1023 becomes 32800.
std::vector<std::uint16_t> scaleTo16(int maxValue) {
  std::vector<std::uint16_t> scale(static_cast<std::size_t>(maxValue) + 1);
  const auto max = static_cast<std::uint32_t>(maxValue);
  for (std::uint32_t v = 0; v <= max; ++v)
    scale[v] = static_cast<std::uint16_t>((v * 65535 + max / 2) / max);
  return scale;
}

PictureResult shortOf(const PictureInput& in) {
  return pictureFailed(in.shortfall());
}

PictureResult readRaw(PictureInput& in, const PnmHeader& header,
                      const std::vector<std::uint16_t>& scale) {
  SumsBuilder sums(header.width, header.height, true);
  const int usedWidth = sums.usedWidth();
  const int usedHeight = sums.usedHeight();
  const qint64 stride = qint64{header.width} * header.channels * 2;
  const qint64 usedBytes = qint64{usedWidth} * header.channels * 2;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(usedBytes));
  const auto maxValue = static_cast<std::uint32_t>(header.maxValue);
  for (int y = 0; y < usedHeight; ++y) {
    if (y > 0 && !in.skip(stride - usedBytes)) return shortOf(in);
    if (!in.read(row.data(), usedBytes)) return shortOf(in);
    std::uint32_t* out = sums.row(y);
    const std::uint8_t* p = row.data();
    for (int x = 0; x < usedWidth; ++x) {
      std::uint32_t sum = 0;
      for (int c = 0; c < header.channels; ++c, p += 2) {
        const std::uint32_t v = std::uint32_t{p[0]} << 8 | p[1];
        if (v > maxValue) return pictureFailed(PictureFailure::Damaged);
        sum += scale[v];
      }
      out[x] = header.channels == 1 ? 3 * sum : sum;
    }
  }
  return std::move(sums).finish();
}

// Passes over the rest of a comment, its '#' read.
bool skipComment(PictureInput& in) {
  std::uint8_t byte = 0;
  do {
    if (!in.readByte(byte)) return false;
  } while (byte != '\n' && byte != '\r');
  return true;
}

// Reads the next decimal sample of a plain picture, past blanks and comments; the cause
// when there is none.
std::optional<PictureFailure> nextSample(PictureInput& in, std::uint32_t& value) {
  std::uint8_t byte = 0;
  for (;;) {
    if (!in.readByte(byte)) return in.shortfall();
    if (byte == '#') {
      if (!skipComment(in)) return in.shortfall();
    } else if (!isBlank(static_cast<char>(byte))) {
      break;
    }
  }
  if (!isDigit(static_cast<char>(byte))) return PictureFailure::Damaged;
  // Capped past any sample's largest value, so that a long run of digits cannot wrap.
  constexpr std::uint32_t kPastAny = 1u << 20;
  value = 0;
  for (;;) {
    value = std::min<std::uint32_t>(value * 10 + (byte - '0'), kPastAny);
    // The file may end right after its last sample; a failed read is never an end.
    if (!in.readByte(byte)) break;
    if (isDigit(static_cast<char>(byte))) continue;
    if (byte == '#' && !skipComment(in)) break;
    if (byte != '#' && !isBlank(static_cast<char>(byte))) return PictureFailure::Damaged;
    return std::nullopt;
  }
  if (in.failed()) return in.shortfall();
  return std::nullopt;
}

PictureResult readPlain(PictureInput& in, const PnmHeader& header,
                        const std::vector<std::uint16_t>& scale) {
  SumsBuilder sums(header.width, header.height, true);
  const int usedWidth = sums.usedWidth();
  const auto maxValue = static_cast<std::uint32_t>(header.maxValue);
  for (int y = 0; y < sums.usedHeight(); ++y) {
    std::uint32_t* out = sums.row(y);
    for (int x = 0; x < header.width; ++x) {
      std::uint32_t sum = 0;
      for (int c = 0; c < header.channels; ++c) {
        std::uint32_t v = 0;
        if (const std::optional<PictureFailure> failure = nextSample(in, v))
          return pictureFailed(*failure);
        if (v > maxValue) return pictureFailed(PictureFailure::Damaged);
        sum += scale[v];
      }
      if (x < usedWidth) out[x] = header.channels == 1 ? 3 * sum : sum;
    }
  }
  return std::move(sums).finish();
}

}  // namespace

std::optional<PnmHeader> deepPnmHeader(const char* bytes, qint64 size) {
  if (size < 2 || bytes[0] != 'P') return std::nullopt;
  PnmHeader header;
  switch (bytes[1]) {
    case '2':
      header = {.plain = true, .channels = 1};
      break;
    case '3':
      header = {.plain = true, .channels = 3};
      break;
    case '5':
      header = {.plain = false, .channels = 1};
      break;
    case '6':
      header = {.plain = false, .channels = 3};
      break;
    default:
      return std::nullopt;
  }
  qint64 at = 2;
  int* const fields[] = {&header.width, &header.height, &header.maxValue};
  for (int* field : fields) {
    // At least one blank or comment before each number.
    const qint64 start = at;
    while (at < size && (isBlank(bytes[at]) || bytes[at] == '#')) {
      if (bytes[at] == '#') {
        while (at < size && bytes[at] != '\n' && bytes[at] != '\r')
          ++at;
      } else {
        ++at;
      }
    }
    if (at == start || at >= size || !isDigit(bytes[at])) return std::nullopt;
    qint64 value = 0;
    for (; at < size && isDigit(bytes[at]); ++at) {
      value = value * 10 + (bytes[at] - '0');
      if (value > INT_MAX) return std::nullopt;
    }
    *field = static_cast<int>(value);
  }
  // One blank ends the header.
  if (at >= size || !isBlank(bytes[at])) return std::nullopt;
  header.size = at + 1;
  if (header.width <= 0 || header.height <= 0 || header.maxValue <= 255 || header.maxValue > 65535)
    return std::nullopt;
  return header;
}

PictureResult ReadDeepPnm(QIODevice& device, const PnmHeader& header) {
  const int width = header.width;
  const int height = header.height;
  const qint64 usedRowBytes =
      header.plain ? 0 : qint64{std::min(width, kMaxTerrainSide)} * header.channels * 2;
  const qint64 scaleBytes = (qint64{header.maxValue} + 1) * 2;
  const qint64 needed = sumsBytes(width, height, true) + usedRowBytes + scaleBytes;
  if (needed > budgetFor(width, height)) return tooLarge(width, height, needed);

  PictureInput in(device);
  if (!header.plain) {
    // The last used sample must be in the file before anything is allocated for it.
    const qint64 stride = qint64{width} * header.channels * 2;
    const qint64 lastRow = std::min(height, kMaxTerrainSide) - 1;
    if (!in.mayHold(header.size + lastRow * stride + usedRowBytes))
      return pictureFailed(PictureFailure::Truncated);
  }
  if (!in.skip(header.size)) return shortOf(in);
  const std::vector<std::uint16_t> scale = scaleTo16(header.maxValue);
  return header.plain ? readPlain(in, header, scale) : readRaw(in, header, scale);
}

}  // namespace korvalen
