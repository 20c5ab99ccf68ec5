#include "files/film_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "files/file_errors.h"
#include "files/gif_colours.h"
#include "files/sibling_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace korvalen {

namespace {

QString failure(const QString& path, const QString& cause) {
  return QCoreApplication::translate("FilmWriter", "Nie można zapisać filmu %1: %2")
      .arg(quotedPath(path), cause);
}

// FFmpeg's errors that are the system's are its error numbers, negated (small); its own are
// tags of four letters (large). An invalid argument is the encoder's refusal, not the disk's.
QString causeOf(int error, const QString& path) {
  if (error < 0 && error > -4096 && error != AVERROR(EINVAL))
    return fileErrorCause(-error, path, FileAccess::Write);
  return QCoreApplication::translate("FilmWriter", "koder filmu odmówił (błąd %1).").arg(error);
}

struct Kind {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
};

Kind kindOf(FilmFormat f) {
  switch (f) {
    case FilmFormat::WebM:
      return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P};
    case FilmFormat::Gif:
      return {"gif", "gif", AV_PIX_FMT_PAL8};
    case FilmFormat::Mp4:
      break;
  }
  return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
}

}  // namespace

std::optional<FilmFormat> FilmFormatFor(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("mp4")) return FilmFormat::Mp4;
  if (suffix == QLatin1String("webm")) return FilmFormat::WebM;
  if (suffix == QLatin1String("gif")) return FilmFormat::Gif;
  return std::nullopt;
}

QSize FilmFrameSize(QSize wanted, QSize limit) {
  QSize size(std::max(wanted.width(), 1), std::max(wanted.height(), 1));
  if (size.width() > limit.width() || size.height() > limit.height())
    size = size.scaled(limit, Qt::KeepAspectRatio);
  const auto even = [](int side) { return std::max(2, side - side % 2); };
  return {even(size.width()), even(size.height())};
}

struct FilmWriter::Encoder {
  QString path;
  Kind kind{};
  std::unique_ptr<SiblingFile> file;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;      // from pictures of Qt's own colours (RGB32)
  SwsContext* scaleRgbx = nullptr;  // from a map's pixels as they are (R, G, B, unused)
  QSize size;
  int frames = 0;
  bool headerWritten = false;
  bool gif = false;
  // The file's length after the header or the last whole frame: where a film cut short
  // is cut back to, so that it ends with a whole frame; and the frames before it.
  std::int64_t whole = 0;
  int onDisk = 0;

  ~Encoder() {
    sws_freeContext(scale);
    sws_freeContext(scaleRgbx);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format != nullptr) {
      if (format->pb != nullptr) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // The packets the encoder has ready, into the file.
  int drain() {
    for (;;) {
      const int got = avcodec_receive_packet(codec, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return 0;
      if (got < 0) return got;
      // Each frame shows for one tick: a fragment of one frame knows its length.
      packet->duration = 1;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Each packet reaches the disk as it comes (flush_packets): the failure is this
      // frame's, and the frames before it are on the disk whole.
      const int written = av_interleaved_write_frame(format, packet);
      if (written < 0) return written;
      if (format->pb->error < 0) return format->pb->error;
    }
  }

  // The frame just encoded, onto the disk: an MP4's fragment or a WebM's cluster ends with
  // it. A GIF's waits for the next, which tells how long it shows.
  int flush() {
    if ((format->oformat->flags & AVFMT_ALLOW_FLUSH) != 0)
      if (const int error = av_write_frame(format, nullptr); error < 0) return error;
    avio_flush(format->pb);
    if (format->pb->error < 0) return format->pb->error;
    ++frames;
    onDisk = gif ? frames - 1 : frames;
    whole = avio_tell(format->pb);
    return 0;
  }

  // Ends the file after its last whole frame, when a write failed: what was written of the
  // failing one goes, and a GIF gets its last byte.
  void cutToWhole() {
    if (format->pb != nullptr) avio_closep(&format->pb);
    QFile film(file->path());
    if (!film.resize(whole)) return;
    if (gif && film.open(QIODevice::Append)) film.write(";", 1);
  }
};

FilmWriter::FilmWriter() = default;

FilmWriter::~FilmWriter() {
  cancel();
}

bool FilmWriter::isOpen() const {
  return e_ != nullptr;
}

QSize FilmWriter::size() const {
  return e_ ? e_->size : QSize();
}

int FilmWriter::frames() const {
  return e_ ? e_->frames : 0;
}

std::uint64_t FilmWriter::bytesWritten() const {
  if (!e_ || e_->format == nullptr || e_->format->pb == nullptr) return 0;
  return static_cast<std::uint64_t>(std::max<std::int64_t>(avio_tell(e_->format->pb), 0));
}

std::optional<QString> FilmWriter::open(const QString& path, QSize size, int fps) {
  cancel();
  // The encoders speak English on standard error; what matters reaches the user as our
  // own Polish message.
  av_log_set_level(AV_LOG_QUIET);
  const std::optional<FilmFormat> kind = FilmFormatFor(path);
  if (!kind)
    return failure(path, QCoreApplication::translate(
                             "FilmWriter", "nazwa nie kończy się na .mp4, .webm ani .gif."));
  auto e = std::make_unique<Encoder>();
  e->path = path;
  e->kind = kindOf(*kind);
  e->size = FilmFrameSize(size);
  fps = std::clamp(fps, 1, 120);
  e->file = std::make_unique<SiblingFile>(path);
  if (e->file->failure()) return failure(path, *e->file->failure());
  const QByteArray name = QFile::encodeName(e->file->path());
  if (avformat_alloc_output_context2(&e->format, nullptr, e->kind.muxer, name.constData()) < 0)
    return failure(path, QCoreApplication::translate("FilmWriter",
                                                     "FFmpeg nie ma zapisu tego rodzaju filmu."));
  const AVCodec* encoder = avcodec_find_encoder_by_name(e->kind.encoder);
  if (encoder == nullptr)
    return failure(path, QCoreApplication::translate("FilmWriter",
                                                     "FFmpeg nie ma kodera tego rodzaju filmu."));
  e->codec = avcodec_alloc_context3(encoder);
  e->packet = av_packet_alloc();
  e->frame = av_frame_alloc();
  if (e->codec == nullptr || e->packet == nullptr || e->frame == nullptr)
    return failure(path, QCoreApplication::translate("FilmWriter", "za mało pamięci."));
  AVCodecContext* c = e->codec;
  c->width = e->size.width();
  c->height = e->size.height();
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = e->kind.pixels;
  c->gop_size = fps * 2;
  // A few threads: the encoder's frames in flight (and their memory) grow with them, and
  // the rains take the rest of the cores.
  c->thread_count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  // Frames go out as they come, none held back to look ahead or to be referred to from
  // later ones: the encoder keeps a few frames whatever the film's length, the file grows
  // frame by frame and a full disk is found at the frame that meets it.
  if (*kind == FilmFormat::Mp4) {
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    av_opt_set(c->priv_data, "crf", "18", 0);
  } else if (*kind == FilmFormat::WebM) {
    av_opt_set(c->priv_data, "deadline", "realtime", 0);
    av_opt_set(c->priv_data, "lag-in-frames", "0", 0);
    av_opt_set(c->priv_data, "cpu-used", "8", 0);
    av_opt_set(c->priv_data, "crf", "24", 0);
    c->bit_rate = 0;
  }
  if ((e->format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int error = avcodec_open2(c, encoder, nullptr); error < 0)
    return failure(path, causeOf(error, path));
  e->stream = avformat_new_stream(e->format, nullptr);
  if (e->stream == nullptr)
    return failure(path, QCoreApplication::translate("FilmWriter", "za mało pamięci."));
  avcodec_parameters_from_context(e->stream->codecpar, c);
  e->stream->time_base = c->time_base;
  e->format->flush_packets = 1;
  e->gif = *kind == FilmFormat::Gif;
  if (int error = avio_open(&e->format->pb, name.constData(), AVIO_FLAG_WRITE); error < 0)
    return failure(path, causeOf(error, path));
  AVDictionary* options = nullptr;
  // A fragment a frame (cut at each flush), each playable: a film cut short by a full
  // disk plays to its last whole frame, and the file grows as the frames come.
  if (*kind == FilmFormat::Mp4)
    av_dict_set(&options, "movflags", "frag_custom+empty_moov+default_base_moof", 0);
  const int header = avformat_write_header(e->format, &options);
  av_dict_free(&options);
  if (header >= 0) avio_flush(e->format->pb);
  if (header < 0 || e->format->pb->error < 0)
    return failure(path, causeOf(header < 0 ? header : e->format->pb->error, path));
  e->headerWritten = true;
  e->whole = avio_tell(e->format->pb);
  e->frame->format = c->pix_fmt;
  e->frame->width = c->width;
  e->frame->height = c->height;
  if (av_frame_get_buffer(e->frame, 0) < 0)
    return failure(path, QCoreApplication::translate("FilmWriter", "za mało pamięci."));
  if (*kind != FilmFormat::Gif) {
    e->scale = sws_getContext(c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, c->pix_fmt,
                              SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    e->scaleRgbx = sws_getContext(c->width, c->height, AV_PIX_FMT_RGB0, c->width, c->height,
                                  c->pix_fmt, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (e->scale == nullptr || e->scaleRgbx == nullptr)
      return failure(path, QCoreApplication::translate("FilmWriter", "za mało pamięci."));
  }
  e_ = std::move(e);
  return std::nullopt;
}

namespace {

// A picture of another size (a new terrain, a window made smaller) in the film's frame,
// its proportions kept and the rest dark. Made larger, a map keeps its cells sharp, each
// a block of pixels; made smaller, it is averaged so that thin rivers stay seen.
QImage fitted(const QImage& picture, QSize frame) {
  const QSize size = picture.size().scaled(frame, Qt::KeepAspectRatio);
  const bool larger = size.width() > picture.width();
  const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio,
                                       larger ? Qt::FastTransformation : Qt::SmoothTransformation);
  if (scaled.size() == frame) return scaled.convertToFormat(QImage::Format_RGB32);
  QImage image(frame, QImage::Format_RGB32);
  if (image.isNull() || scaled.isNull()) return {};
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.drawImage((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2,
                    scaled);
  return image;
}

}  // namespace

std::optional<QString> FilmWriter::add(const QImage& picture) {
  if (!e_) return std::nullopt;
  Encoder& e = *e_;
  // A map's pixels of the film's size go to the colour conversion as they are.
  const bool rgbx =
      e.scale != nullptr && picture.format() == QImage::Format_RGBX8888 && picture.size() == e.size;
  QImage image = rgbx                       ? picture
                 : picture.size() == e.size ? picture.convertToFormat(QImage::Format_RGB32)
                                            : fitted(picture, e.size);
  if (image.isNull()) return failed(AVERROR(ENOMEM));
  if (av_frame_make_writable(e.frame) < 0)
    return failure(e.path, QCoreApplication::translate("FilmWriter", "za mało pamięci."));
  if (e.scale != nullptr) {
    const std::uint8_t* source[1] = {image.constBits()};
    const int stride[1] = {static_cast<int>(image.bytesPerLine())};
    sws_scale(rgbx ? e.scaleRgbx : e.scale, source, stride, 0, image.height(), e.frame->data,
              e.frame->linesize);
  } else {
    GifColours(image, e.frame->data[0], e.frame->linesize[0],
               reinterpret_cast<std::uint32_t*>(e.frame->data[1]));
  }
  e.frame->pts = e.frames;
  int error = avcodec_send_frame(e.codec, e.frame);
  if (error >= 0) error = e.drain();
  if (error >= 0) error = e.flush();
  if (error < 0) {
    // What was written before plays: the film is ended and put in place, and the failure
    // told with what it kept; or, when the old file is to stay, given up.
    return failed(error);
  }
  return std::nullopt;
}

std::optional<QString> FilmWriter::failed(int error) {
  std::unique_ptr<Encoder> e = std::move(e_);
  const QString cause = causeOf(error, e->path);
  if (!keepOnFailure_) {
    if (e->format->pb != nullptr) avio_closep(&e->format->pb);
    e->file->discard();
    return failure(e->path, cause);
  }
  e->cutToWhole();
  if (const std::optional<QString> placed = e->file->place()) return failure(e->path, *placed);
  return failure(e->path, QCoreApplication::translate("FilmWriter", "%1 Zapisano klatki: %2.")
                              .arg(cause)
                              .arg(e->onDisk));
}

std::optional<QString> FilmWriter::finish(std::unique_ptr<StagedFile>* staged) {
  if (!e_) return std::nullopt;
  Encoder& e = *e_;
  int error = avcodec_send_frame(e.codec, nullptr);
  if (error >= 0) error = e.drain();
  if (error >= 0 && e.headerWritten) error = av_write_trailer(e.format);
  if (error >= 0 && e.format->pb->error < 0) error = e.format->pb->error;
  // Closing writes what is left: its failure is the film's too.
  if (error >= 0) error = avio_closep(&e.format->pb);
  if (error < 0) return failed(error);
  std::unique_ptr<Encoder> ended = std::move(e_);
  if (staged != nullptr) {
    *staged = std::move(ended->file);
    return std::nullopt;
  }
  if (const std::optional<QString> placed = ended->file->place())
    return failure(ended->path, *placed);
  return std::nullopt;
}

void FilmWriter::cancel() {
  if (!e_) return;
  std::unique_ptr<Encoder> e = std::move(e_);
  if (e->format != nullptr && e->format->pb != nullptr) avio_closep(&e->format->pb);
  e->file->discard();
}

}  // namespace korvalen
