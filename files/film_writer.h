#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvalen {

class StagedFile;

// The kinds of film, told by the file's extension: MP4 (H.264), WebM (VP9), animated GIF.
enum class FilmFormat { Mp4, WebM, Gif };
std::optional<FilmFormat> FilmFormatFor(const QString& path);

// A frame size encoders take: each side even (H.264 and VP9 halve the colours' planes),
// at least 2, fitted within `limit` (keeping the proportions) when larger.
QSize FilmFrameSize(QSize wanted, QSize limit = QSize(1920, 1080));

// A film written frame by frame through FFmpeg's libraries, beside its target and put in
// place when it ends, as the other saves are. Frames go straight to the encoder: nothing
// but the encoder's own few frames is kept. Every failure is told in Polish, naming the
// file; after a failed write the frames written before it are finished into a film that
// plays, put in place, and the failure told.
class FilmWriter {
 public:
  FilmWriter();
  ~FilmWriter();
  FilmWriter(const FilmWriter&) = delete;
  FilmWriter& operator=(const FilmWriter&) = delete;

  // Starts a film of frames of `size` (made even, see FilmFrameSize), `fps` a second.
  std::optional<QString> open(const QString& path, QSize size, int fps);
  // A frame, scaled to the film's size if it is not of it.
  std::optional<QString> add(const QImage& frame);
  // Ends the film and puts it in place; or, given `staged`, hands the finished file over
  // to be put in place with others.
  std::optional<QString> finish(std::unique_ptr<StagedFile>* staged = nullptr);
  // Gives the film up: the old file stays as it was.
  void cancel();
  // Whether a frame that fails leaves the film of the frames before it in place (the
  // window's recording) or gives the film up, the old file staying (a batch run, which
  // writes all or nothing). Kept from film to film; true to start with.
  void setKeepOnFailure(bool keep) { keepOnFailure_ = keep; }

  bool isOpen() const;
  QSize size() const;
  int frames() const;
  // The bytes the encoder has written so far.
  std::uint64_t bytesWritten() const;

 private:
  struct Encoder;
  // Ends the film after a failed write: cut back to its last whole frame and put in place,
  // or given up, as setKeepOnFailure says; the failure worded.
  std::optional<QString> failed(int error);
  std::unique_ptr<Encoder> e_;
  bool keepOnFailure_ = true;
};

}  // namespace korvalen
