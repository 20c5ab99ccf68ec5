// JPEG through libjpeg(-turbo), a row at a time, with libjpeg's defaults (accurate
// integer DCT, fancy upsampling): those are what Qt's reader leaves at its default
// quality, and the sums must agree with Qt's decoding. libjpeg reports errors by
// longjmp, so the functions that call it keep nothing with a destructor alive.

#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

#include "files/picture_format.h"

namespace korvalen {

namespace {

struct JpegErrors : jpeg_error_mgr {
  std::jmp_buf jump;
  // Set by a warning that the picture lost data.
  PictureFailure lost = PictureFailure::Damaged;
  bool warned = false;
};

struct JpegSource : jpeg_source_mgr {
  explicit JpegSource(QIODevice& device) : jpeg_source_mgr{}, input(device) {}
  PictureInput input;
};

// All the decode shares, so that nothing it changes lives in a frame that longjmp leaves.
struct JpegState {
  explicit JpegState(QIODevice& device) : source(device) {}

  jpeg_decompress_struct info{};
  JpegErrors errors{};
  JpegSource source;
  SumsBuilder* sums = nullptr;
  JSAMPLE* row = nullptr;  // a whole row

  PictureFailure failure() const {
    const PictureInput& input = source.input;
    if (input.failed() || input.ended()) return input.shortfall();
    if (errors.warned) return errors.lost;
    switch (errors.msg_code) {
      case JERR_OUT_OF_MEMORY:
        return PictureFailure::OutOfMemory;
      case JERR_NO_BACKING_STORE:  // the whole-picture buffers outgrew max_memory_to_use
        return PictureFailure::TooLarge;
      default:
        return PictureFailure::Damaged;
    }
  }
};

void onError(j_common_ptr info) {
  std::longjmp(static_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings that mean the picture lost data refuse it rather than show grey in its place;
// every other warning is passed over, as Qt passes over all of them. Nothing is printed.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* errors = static_cast<JpegErrors*>(info->err);
  switch (errors->msg_code) {
    case JWRN_JPEG_EOF:
      errors->lost = PictureFailure::Truncated;
      break;
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      errors->lost = PictureFailure::Damaged;
      break;
    default:
      return;
  }
  errors->warned = true;
  std::longjmp(errors->jump, 1);
}

void onOutput(j_common_ptr) {}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// The end of the data is the end of the picture: libjpeg's usual fake end marker
// would let a truncated picture through with its missing part grey.
boolean fillInput(j_decompress_ptr info) {
  auto* source = static_cast<JpegSource*>(info->src);
  const char* data = nullptr;
  const qint64 got = source->input.take(data);
  if (got == 0) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
  }
  source->next_input_byte = reinterpret_cast<const JOCTET*>(data);
  source->bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
  auto* source = static_cast<JpegSource*>(info->src);
  if (count <= 0) return;
  const auto bytes = static_cast<std::size_t>(count);
  if (bytes <= source->bytes_in_buffer) {
    source->next_input_byte += bytes;
    source->bytes_in_buffer -= bytes;
    return;
  }
  const auto rest = static_cast<qint64>(bytes - source->bytes_in_buffer);
  source->bytes_in_buffer = 0;
  if (!source->input.skip(rest)) ERREXIT(info, JERR_INPUT_EOF);
}

[[gnu::noinline]] bool readHeader(JpegState& s) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.info);
  s.info.src = &s.source;
  jpeg_read_header(&s.info, TRUE);
  return true;
}

std::uint16_t sumAt(const JSAMPLE* p, int components) {
  if (components == 1) return static_cast<std::uint16_t>(3 * p[0]);
  if (components == 3) return static_cast<std::uint16_t>(p[0] + p[1] + p[2]);
  // CMYK as Qt reads it: stored inverted, as Adobe writes it.
  const int k = p[3];
  return static_cast<std::uint16_t>(k * p[0] / 255 + k * p[1] / 255 + k * p[2] / 255);
}

[[gnu::noinline]] bool readRows(JpegState& s) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_start_decompress(&s.info);
  const auto usedWidth = static_cast<JDIMENSION>(s.sums->usedWidth());
  // Columns past the used ones are not decoded. Upsampling treats the crop's edge as the
  // picture's, so a margin keeps that edge away from the used columns.
  constexpr JDIMENSION kMargin = 64;
  if (s.info.output_width > usedWidth + kMargin) {
    JDIMENSION left = 0;
    JDIMENSION width = usedWidth + kMargin;
    jpeg_crop_scanline(&s.info, &left, &width);
  }
  const int components = s.info.output_components;
  const auto usedHeight = static_cast<JDIMENSION>(s.sums->usedHeight());
  while (s.info.output_scanline < usedHeight) {
    const auto y = static_cast<int>(s.info.output_scanline);
    if (jpeg_read_scanlines(&s.info, &s.row, 1) != 1) ERREXIT(&s.info, JERR_INPUT_EOF);
    std::uint32_t* out = s.sums->row(y);
    for (JDIMENSION x = 0; x < usedWidth; ++x)
      out[x] = sumAt(s.row + std::size_t{x} * static_cast<std::size_t>(components), components);
  }
  // The rows below the used part are never decoded.
  jpeg_abort_decompress(&s.info);
  return true;
}

// Whole-picture coefficient buffers, which a progressive or multi-scan picture needs
// before its first row comes out.
qint64 coefficientBytes(const jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return 0;
  qint64 bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const auto roundUp = [](qint64 n, qint64 to) { return (n + to - 1) / to * to; };
    bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
             roundUp(component.height_in_blocks, component.v_samp_factor) *
             static_cast<qint64>(sizeof(JBLOCK));
  }
  return bytes;
}

struct JpegGuard {
  jpeg_decompress_struct& info;
  ~JpegGuard() { jpeg_destroy_decompress(&info); }
};

}  // namespace

PictureResult ReadJpeg(QIODevice& device) {
  JpegState s(device);
  s.info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = onError;
  s.errors.emit_message = onMessage;
  s.errors.output_message = onOutput;
  s.source.init_source = initSource;
  s.source.fill_input_buffer = fillInput;
  s.source.skip_input_data = skipInput;
  s.source.resync_to_restart = jpeg_resync_to_restart;
  s.source.term_source = termSource;
  const JpegGuard guard{s.info};
  if (!readHeader(s)) return pictureFailed(s.failure());

  const jpeg_decompress_struct& info = s.info;
  const auto width = static_cast<int>(info.image_width);
  const auto height = static_cast<int>(info.image_height);
  int components = 0;
  switch (info.out_color_space) {
    case JCS_GRAYSCALE:
      components = 1;
      break;
    case JCS_RGB:
      components = 3;
      break;
    case JCS_CMYK:
      components = 4;
      break;
    default:
      // A colour space libjpeg does not know: Qt takes one or three components as they
      // are, and has no colours for any other count.
      if (info.num_components == 1 || info.num_components == 3) components = info.num_components;
  }
  if (components == 0) return pictureFailed(PictureFailure::Damaged);

  const qint64 rowBytes = qint64{width} * components;
  // libjpeg's own rows: a few per component, about 40 bytes a column in all.
  const qint64 working = rowBytes + qint64{width} * 40 + sumsBytes(width, height);
  const qint64 coefficients = coefficientBytes(info);
  const qint64 budget = budgetFor(width, height);
  if (working + coefficients > budget) return tooLarge(width, height, working + coefficients);
  // Should the estimate fall short, libjpeg stops at the budget rather than go past it.
  s.info.mem->max_memory_to_use = static_cast<long>(budget - working);

  SumsBuilder sums(width, height);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(rowBytes));
  s.sums = &sums;
  s.row = row.data();
  if (!readRows(s)) {
    const PictureFailure failure = s.failure();
    if (failure == PictureFailure::TooLarge) return tooLarge(width, height, working + coefficients);
    return pictureFailed(failure);
  }
  return std::move(sums).finish();
}

}  // namespace korvalen
