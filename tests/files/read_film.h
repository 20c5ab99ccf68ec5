/*
 * Decodes a film's best video stream from start to end, so that tests can check what was written.
 * Packets go from the demuxer to the decoder, and a local lambda empties the decoder after each
 * one and once more after the flush. A film that cannot be opened, or has no video stream, comes
 * back with an invalid size, a rate of 0 and no frames.
 */
#pragma once

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace korvalen::testing {

// A film read back with libavformat: its size, rate and every frame as a picture.
struct ReadFilm {
  QSize size;
  double fps = 0;
  std::vector<QImage> frames;
};

inline ReadFilm readFilm(const QString& path) {
  ReadFilm film;
  AVFormatContext* format = nullptr;
  const QByteArray name = QFile::encodeName(path);
  if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0) return film;
  avformat_find_stream_info(format, nullptr);
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index >= 0) {
    AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    film.size = QSize(codec->width, codec->height);
    film.fps = av_q2d(stream->r_frame_rate);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes every frame that is ready: one packet may yield none or several. A negative result
    // means that the decoder wants more input or is drained.
    const auto take = [&] {
      while (avcodec_receive_frame(codec, frame) >= 0) {
        // swscale writes whole blocks of pixels: the picture it writes into has room past
        // each row and below the last, and the frame is cut out of it.
        QImage padded((frame->width + 63) / 64 * 64, frame->height + 2, QImage::Format_RGB32);
        SwsContext* s = sws_getContext(
            frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
            frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        // Rows lie a padded width apart: a frame 100 wide gets (100 + 63) / 64 * 64 = 128 pixels,
        // so 512 bytes a row.
        std::uint8_t* out[1] = {padded.bits()};
        const int stride[1] = {static_cast<int>(padded.bytesPerLine())};
        sws_scale(s, frame->data, frame->linesize, 0, frame->height, out, stride);
        sws_freeContext(s);
        film.frames.push_back(padded.copy(0, 0, frame->width, frame->height));
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0) take();
      av_packet_unref(packet);
    }
    // A null packet starts the flush: without it the frames the decoder still holds back would be
    // missing from the end.
    avcodec_send_packet(codec, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
  avformat_close_input(&format);
  return film;
}

}  // namespace korvalen::testing
