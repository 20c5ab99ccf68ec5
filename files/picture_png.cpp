// PNG through libpng, a row at a time: memory holds one whole-width row, never the
// picture. libpng reports errors by longjmp, so the functions that call it keep
// nothing with a destructor alive, and all they share lives in PngState.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

#include "files/picture_format.h"

namespace korvalen {

namespace {

struct PngState {
  explicit PngState(QIODevice& device) : input(device) {}

  PictureInput input;
  bool outOfMemory = false;
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  bool deep = false;  // 16 bits a channel, kept
  SumsBuilder* sums = nullptr;
  png_bytep row = nullptr;  // a whole row after the transformations
  std::size_t rowBytes = 0;

  PictureFailure failure() const {
    if (input.failed() || input.ended()) return input.shortfall();
    return outOfMemory ? PictureFailure::OutOfMemory : PictureFailure::Damaged;
  }
};

void readData(png_structp png, png_bytep data, std::size_t size) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (!state->input.read(data, static_cast<qint64>(size))) png_error(png, "");
}

// libpng's own handlers print in English; these keep quiet.
void onError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

png_voidp allocate(png_structp png, png_alloc_size_t size) {
  void* memory = std::malloc(size);
  if (memory == nullptr) static_cast<PngState*>(png_get_mem_ptr(png))->outOfMemory = true;
  return memory;
}
void release(png_structp, png_voidp memory) {
  std::free(memory);
}

// Grey counts three times; an alpha channel does not count: Qt keeps the stored colour
// when it drops alpha.
std::uint32_t sumAt(png_const_bytep row, int channels, std::size_t i) {
  const png_const_bytep p = row + i * static_cast<std::size_t>(channels);
  if (channels <= 2) return 3u * p[0];
  return std::uint32_t{p[0]} + p[1] + p[2];
}

// The same of 16-bit samples, which PNG stores with the high byte first.
std::uint32_t deepSumAt(png_const_bytep row, int channels, std::size_t i) {
  const png_const_bytep p = row + i * static_cast<std::size_t>(channels) * 2;
  const auto sample = [p](int c) { return std::uint32_t{p[2 * c]} << 8 | p[2 * c + 1]; };
  if (channels <= 2) return 3 * sample(0);
  return sample(0) + sample(1) + sample(2);
}

std::uint32_t pixelSum(const PngState& s, int channels, std::size_t i) {
  return s.deep ? deepSumAt(s.row, channels, i) : sumAt(s.row, channels, i);
}

[[gnu::noinline]] bool readHeader(png_structp png, png_infop info, PngState& s) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Sizes are limited by the memory budget, not by libpng's default of a million.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  png_get_IHDR(png, info, &s.width, &s.height, &s.depth, &s.colourType, &s.interlace, nullptr,
               nullptr);
  return true;
}

// Adam7: where each pass starts and how far apart its pixels are.
struct Pass {
  std::int64_t row, rowStep, column, columnStep;
};
constexpr Pass kPasses[7] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                             {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};

void readPass(png_structp png, PngState& s, int channels, const Pass& pass, bool last) {
  const std::int64_t usedWidth = s.sums->usedWidth();
  const std::int64_t usedHeight = s.sums->usedHeight();
  const std::int64_t width = s.width;
  const std::int64_t height = s.height;
  if (width <= pass.column || height <= pass.row) return;  // an empty pass has no data
  for (std::int64_t y = pass.row; y < height; y += pass.rowStep) {
    // The last pass fills the odd rows: below the used part nothing more is needed.
    if (last && y >= usedHeight) return;
    png_read_row(png, s.row, nullptr);
    if (y >= usedHeight) continue;
    std::size_t i = 0;
    for (std::int64_t x = pass.column; x < usedWidth; x += pass.columnStep, ++i)
      s.sums->setPixel(static_cast<int>(x), static_cast<int>(y), pixelSum(s, channels, i));
  }
}

[[gnu::noinline]] bool readPixels(png_structp png, png_infop info, PngState& s) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (s.colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (s.colourType == PNG_COLOR_TYPE_GRAY && s.depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  if (png_get_rowbytes(png, info) > s.rowBytes) png_error(png, "");
  if (s.interlace == PNG_INTERLACE_NONE) {
    const int usedWidth = s.sums->usedWidth();
    for (int y = 0; y < s.sums->usedHeight(); ++y) {
      png_read_row(png, s.row, nullptr);
      std::uint32_t* out = s.sums->row(y);
      if (s.deep) {
        for (int x = 0; x < usedWidth; ++x)
          out[x] = deepSumAt(s.row, channels, static_cast<std::size_t>(x));
      } else {
        for (int x = 0; x < usedWidth; ++x)
          out[x] = sumAt(s.row, channels, static_cast<std::size_t>(x));
      }
    }
  } else {
    // Pass by pass, as the file holds them, without libpng's whole-picture buffer.
    for (const Pass& pass : kPasses)
      readPass(png, s, channels, pass, &pass == &kPasses[6]);
  }
  return true;
}

struct PngHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngHandles() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

}  // namespace

PictureResult ReadPng(QIODevice& device) {
  PngState s(device);
  PngHandles handles;
  handles.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s, onError, onWarning, &s,
                                         allocate, release);
  if (handles.png == nullptr) return pictureFailed(PictureFailure::OutOfMemory);
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) return pictureFailed(PictureFailure::OutOfMemory);
  png_set_read_fn(handles.png, &s, readData);
  if (!readHeader(handles.png, handles.info, s)) return pictureFailed(s.failure());

  const auto width = static_cast<int>(s.width);
  const auto height = static_cast<int>(s.height);
  // 16-bit samples are kept: a row after the transformations is at most 8 bytes a pixel
  // (16-bit RGBA), 4 for the shallower depths, which become 8-bit. libpng keeps two rows
  // of its own of up to 8 beside it.
  s.deep = s.depth == 16;
  const int pixelBytes = s.deep ? 8 : 4;
  s.rowBytes = std::size_t{s.width} * static_cast<std::size_t>(pixelBytes);
  const qint64 needed = qint64{width} * (pixelBytes + 8 + 8) + sumsBytes(width, height, s.deep);
  if (needed > budgetFor(width, height)) return tooLarge(width, height, needed);

  SumsBuilder sums(width, height, s.deep);
  std::vector<png_byte> row(s.rowBytes);
  s.sums = &sums;
  s.row = row.data();
  if (!readPixels(handles.png, handles.info, s)) return pictureFailed(s.failure());
  return std::move(sums).finish();
}

}  // namespace korvalen
