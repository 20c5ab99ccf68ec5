#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/generators/generators.h"
#include "files/height_raster.h"
#include "files/river_file.h"
#include "tests/support/fake_host.h"

namespace korvalen::testing {

// The files the monkey's dialogs answer with, good and bad, in a folder of its own:
// river files, pictures and rasters to open and import, names to save and export to
// (some in no folder, some of no known kind), and names of nothing. Saves write over
// them as they come, so that later opens meet what earlier saves left.
class MonkeyFiles {
 public:
  explicit MonkeyFiles(const QString& folder) : folder_(folder) {
    Rig rig;
    rig.host[Param::edWidth] = 24;
    rig.host[Param::edHeight] = 20;
    GenerateTrigonometric(rig.sim);
    SaveRiverFile(rig.sim, path("rzeka.txt"));
    ExportHeights(rig.sim, path("teren.tif"));
    write("zla_rzeka.txt", "24\n20\n\x01\x02 nie liczba\n");
    write("zly.png", "\x89PNG\r\n\x1a\n to nie obraz");
    write("zly.tif", "II*\0 ucięty");
    write("teren.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n");
    QImage image(30, 22, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb(x * 8, y * 11, (x + y) * 5));
    image.save(path("obraz.png"), "png");
    image.save(path("obraz.bmp"), "bmp");
    names_ = QStringList{"rzeka.txt",  "zla_rzeka.txt", "zly.png",   "zly.tif",  "teren.asc",
                         "teren.tif",  "obraz.png",     "obraz.bmp", "brak.txt", "zapis.txt",
                         "mapa.png",   "mapa.jpg",      "mapa.webp", "mapa.xyz", "wykres.csv",
                         "wykres.png", "wys.tif",       "wys.asc",   "wys.png",  "brak/x.txt",
                         "film.mp4",   "film.gif",      "film.webm"};
  }

  // The answer to a file dialog; now and then none (the dialog cancelled).
  QString answer(int n) const {
    const auto i = static_cast<qsizetype>(n) % (names_.size() + 1);
    return i == names_.size() ? QString() : path(names_[i]);
  }

 private:
  QString path(const QString& name) const { return QDir(folder_).filePath(name); }
  void write(const char* name, const QByteArray& bytes) const {
    QFile file(path(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }

  QString folder_;
  QStringList names_;
};

}  // namespace korvalen::testing
