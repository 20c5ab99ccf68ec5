#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/terrain/geo_reference.h"
#include "files/staged_file.h"
#include "files/target_file.h"

namespace korvalen {

// The files beside a picture or a grid that tell other programs where the terrain lies
// on Earth: a world file (the six numbers of a picture's place, a pixel a cell) and the
// coordinate system as the .prj file of ESRI's formats.

// The world file of a picture: the extension's first and last letters and "w" (.png
// gives .pgw, .jpg and .jpeg .jgw, .tif and .tiff .tfw), or ".wld" after a name that has
// no extension of two letters or more.
QString WorldFileName(const QString& picture);

// The name with its extension replaced by ".prj".
QString PrjFileName(const QString& path);

// The world file's six lines.
QByteArray WorldFileText(const GeoReference& geo);

// The coordinate system in ESRI's WKT, or as the raster gave it where it has no such
// form; empty when the terrain names none.
QByteArray PrjText(const GeoReference& geo);

// A file written whole through Qt beside its target and put in place with the others.
class StagedText final : public StagedFile {
 public:
  explicit StagedText(const QString& path) : file_(path) {}
  ~StagedText() override { file_.cancelWriting(); }
  // Opens the file and writes `text`; the cause in the program's language on failure.
  std::optional<QString> write(const QByteArray& text);
  // The file, for a writer of its own, once opened.
  TargetFile& file() { return file_; }
  std::optional<QString> place() override;

 private:
  TargetFile file_;
};

// Files put in place together, in the order given: the first failure ends it.
class StagedGroup final : public StagedFile {
 public:
  void add(std::unique_ptr<StagedFile> file) { files_.push_back(std::move(file)); }
  std::optional<QString> place() override;

 private:
  std::vector<std::unique_ptr<StagedFile>> files_;
};

// Stages `text` as the file `path` into `group`; the message in the program's language,
// naming the file, on failure.
std::optional<QString> StageGeoFile(const QString& path, const QByteArray& text,
                                    StagedGroup& group);

// Stages the world file of the picture at `picture`, and its .prj when the terrain has a
// coordinate system, into `group`. The message in the program's language on failure.
std::optional<QString> StageWorldFiles(const GeoReference& geo, const QString& picture,
                                       StagedGroup& group);

}  // namespace korvalen
