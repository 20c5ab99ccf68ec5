// GIF through giflib: the first image only, a line at a time. The picture is the
// logical screen wherever the file gives one, so that the size never depends on the
// frame; the frame is clipped to it, and screen it leaves uncovered reads as black.

#include <gif_lib.h>

#include <algorithm>
#include <array>

#include "files/picture_format.h"

namespace korvalen {

namespace {

int readData(GifFileType* gif, GifByteType* data, int size) {
  auto* input = static_cast<PictureInput*>(gif->UserData);
  return static_cast<int>(input->readSome(data, size));
}

struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

PictureFailure failureOf(const PictureInput& input, int error) {
  if (input.failed() || input.ended()) return input.shortfall();
  return error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureFailure::OutOfMemory : PictureFailure::Damaged;
}

// The rows of a frame in the order the file holds them.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  // The frame row of the next line, or -1 after the last.
  int next() {
    if (!interlaced_) return row_ < height_ ? row_++ : -1;
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    while (pass_ < 4) {
      if (row_ < height_) {
        const int row = row_;
        row_ += kStep[pass_];
        return row;
      }
      if (++pass_ < 4) row_ = kStart[pass_];
    }
    return -1;
  }
  // Whether the rows still to come go only further down.
  bool lastPass() const { return !interlaced_ || pass_ == 3; }

 private:
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

}  // namespace

PictureResult ReadGif(QIODevice& device) {
  PictureInput input(device);
  int error = 0;
  GifCloser closer{DGifOpen(&input, readData, &error)};
  GifFileType* gif = closer.gif;
  if (gif == nullptr) return pictureFailed(failureOf(input, error));

  // The records before the first image: extensions are passed over.
  for (bool found = false; !found;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR)
      return pictureFailed(failureOf(input, gif->Error));
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        if (DGifGetImageDesc(gif) == GIF_ERROR) return pictureFailed(failureOf(input, gif->Error));
        found = true;
        break;
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
          return pictureFailed(failureOf(input, gif->Error));
        while (block != nullptr) {
          if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return pictureFailed(failureOf(input, gif->Error));
        }
        break;
      }
      default:  // the end, with no image
        return pictureFailed(PictureFailure::Damaged);
    }
  }

  const GifImageDesc& frame = gif->Image;
  const int width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
  const int height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
  if (width <= 0 || height <= 0) return pictureFailed(PictureFailure::Damaged);

  // An index past the colour table reads as white, as in Qt; with no table at all,
  // every pixel is black. A transparent pixel keeps its colour, as it does in Qt's
  // reading turned to RGB32.
  std::array<std::uint16_t, 256> colours{};
  if (const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap) {
    colours.fill(765);
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
      const GifColorType& c = map->Colors[i];
      colours[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(c.Red + c.Green + c.Blue);
    }
  }

  SumsBuilder sums(width, height);
  const int usedWidth = sums.usedWidth();
  const int usedHeight = sums.usedHeight();
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  const int left = std::min(frame.Left, usedWidth);
  const int right = std::clamp(frame.Left + frame.Width, left, usedWidth);
  RowOrder order(frame.Height, frame.Interlace);
  for (int r = order.next(); r >= 0 && frame.Width > 0; r = order.next()) {
    const int y = frame.Top + r;
    if (y >= usedHeight && order.lastPass()) break;
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
      return pictureFailed(failureOf(input, gif->Error));
    if (y >= usedHeight) continue;
    std::uint32_t* out = sums.row(y);
    std::fill_n(out, usedWidth, 0u);
    for (int x = left; x < right; ++x)
      out[x] = colours[line[static_cast<std::size_t>(x - frame.Left)]];
  }
  return std::move(sums).finish();
}

}  // namespace korvalen
