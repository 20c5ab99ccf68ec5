/*
 * Checks that a failed read or write comes back as a Polish message naming its cause, and that the
 * terrain and the old file stay as they were. The first test feeds error numbers straight to
 * fileErrorCause; the others set up the real condition on disk, such as a pipe, a missing folder,
 * an endless line, a full disk or withdrawn permissions, and run the open, import, save and export
 * functions into it. The process's user id outlives a single test, so AsOrdinaryUser puts it back
 * after changing it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>

#include "core/generators/generators.h"
#include "files/file_errors.h"
#include "files/heightmap_import.h"
#include "files/map_export.h"
#include "files/river_file.h"
#include "files/source_file.h"
#include "tests/files/temp_dir.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::readAll;
using testing::Rig;
using testing::writeAll;

TEST(FileErrors, EachErrorNumberHasItsOwnCause) {
  QTemporaryDir dir;
  const QString inFolder = dir.filePath("plik.txt");
  const QString noFolder = dir.filePath("brak/plik.txt");
  // EACCES on a write blames the file if it exists and the folder if it does not, so this one must
  // be there, while plik.txt is never made.
  writeAll(dir.filePath("jest.txt"), "x");
  // EXDEV stands for an error without a sentence of its own: the general text gives its number, 18
  // on Linux.
  const struct {
    int error;
    QString path;
    FileAccess access;
    const char* cause;
  } cases[] = {
      {ENOSPC, inFolder, FileAccess::Write, "brak miejsca na dysku."},
      {EDQUOT, inFolder, FileAccess::Write, "brak miejsca na dysku."},
      {EROFS, inFolder, FileAccess::Write, "dysk jest tylko do odczytu."},
      {EACCES, inFolder, FileAccess::Read, "brak uprawnień do odczytu pliku."},
      {EACCES, dir.filePath("jest.txt"), FileAccess::Write, "brak uprawnień do zapisu pliku."},
      {EACCES, inFolder, FileAccess::Write, "brak uprawnień do zapisu w folderze."},
      {EISDIR, dir.path(), FileAccess::Read, "to jest folder, nie plik."},
      {ENOENT, inFolder, FileAccess::Read, "plik nie istnieje."},
      {ENOENT, noFolder, FileAccess::Read, "folder nie istnieje."},
      {ENOMEM, inFolder, FileAccess::Read, "za mało pamięci."},
      {EIO, inFolder, FileAccess::Read, "błąd odczytu z dysku."},
      {EIO, inFolder, FileAccess::Write, "błąd zapisu na dysku."},
      {EXDEV, inFolder, FileAccess::Write, "błąd zapisu (kod systemu 18)."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileErrorCause(c.error, c.path, c.access), QString::fromUtf8(c.cause))
        << c.error << " " << c.path.toStdString();
}

// Anything that is not a regular file is refused before it is opened, at once.
TEST(FileErrors, SpecialFilesAreRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("potok.txt");
  // Nothing holds the other end of the pipe, so simply opening it for reading would block the test
  // here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString toFifo = dir.filePath("do_potoku.txt");
  ASSERT_TRUE(QFile::link(fifo, toFifo));
  const QString regular = dir.filePath("zwykly.txt");
  writeAll(regular, "2\n");
  // A link by itself is no reason to refuse: what it leads to decides, so this one opens.
  const QString toRegular = dir.filePath("do_zwyklego.txt");
  ASSERT_TRUE(QFile::link(regular, toRegular));

  const struct {
    QString path;
    const char* cause;
  } refused[] = {{fifo, "potok"},
                 {toFifo, "potok"},
                 {"/dev/zero", "urządzenie"},
                 {dir.path(), "folder"},
                 {dir.filePath("brak.txt"), "nie istnieje"}};
  for (const auto& c : refused) {
    const auto start = std::chrono::steady_clock::now();
    QString cause;
    EXPECT_EQ(SourceFile::open(c.path, cause), nullptr) << c.path.toStdString();
    EXPECT_TRUE(cause.contains(QString::fromUtf8(c.cause))) << cause.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    Rig rig;
    GenerateLinear(rig.sim);
    for (const std::optional<QString>& error :
         {OpenRiverFile(rig.sim, c.path), ImportHeightmap(rig.sim, c.path)}) {
      ASSERT_TRUE(error.has_value());
      EXPECT_TRUE(error->contains(QString::fromUtf8(c.cause))) << error->toStdString();
    }
    // GenerateLinear sets a height to y - 1, so row 4 still holding 3 shows that neither failed
    // call touched this cell.
    EXPECT_EQ(rig.t.Heights(3, 4), 3);
  }
  QString cause;
  const auto file = SourceFile::open(toRegular, cause);
  ASSERT_NE(file, nullptr) << cause.toStdString();
  EXPECT_EQ(file->readAll(), QByteArray("2\n"));
}

TEST(FileErrors, EndlessLineIsRefusedNamingTheLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dlugi.txt");
  writeAll(path, "2\n2\n40\n0\n7\n7\n7\n" + QByteArray(5 << 20, '1'));
  Rig rig;
  GenerateLinear(rig.sim);
  const std::optional<QString> error = OpenRiverFile(rig.sim, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains(QStringLiteral("wiersz 8 jest dłuższy niż 48000 znaków")))
      << error->toStdString();
  EXPECT_EQ(rig.t.TerrainWidth, 300);
}

TEST(FileErrors, HeaderTextIsQuotedAsUtf8WhereValid) {
  QTemporaryDir dir;
  const QString path = dir.filePath("naglowek.txt");
  // 0xB1 cannot begin a UTF-8 character, so the second line is read byte by byte as Latin-1, which
  // gives ± and æ.
  const struct {
    QByteArray line;
    const char* quoted;
  } cases[] = {{"źdźbło", "„źdźbło”"}, {"\xB1\xE6", "„±æ”"}};
  for (const auto& c : cases) {
    writeAll(path, "2\n2\n" + c.line + "\n0\n7\n7\n7\n");
    Rig rig;
    const std::optional<QString> error = OpenRiverFile(rig.sim, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QString::fromUtf8(c.quoted))) << error->toStdString();
  }
}

// Saving and exporting onto a folder, into a missing folder, and onto a pipe, which
// must stay a pipe rather than have a plain file put in its place.
TEST(FileErrors, SaveAndExportNameTheirCause) {
  QTemporaryDir dir;
  Rig rig;
  GenerateLinear(rig.sim);
  const QString pipe = dir.filePath("potok");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const struct {
    QString path;
    const char* cause;
  } cases[] = {{dir.path(), "to jest folder, nie plik."},
               {dir.filePath("brak/rzeka.txt"), "folder nie istnieje."},
               {pipe, "to nie jest zwykły plik, lecz potok, gniazdo lub urządzenie."}};
  for (const auto& c : cases) {
    const std::optional<QString> saved = SaveRiverFile(rig.sim, c.path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->endsWith(QString::fromUtf8(c.cause))) << saved->toStdString();
    const std::optional<QString> exported = ExportMap(rig.sim.imWater, c.path);
    ASSERT_TRUE(exported.has_value());
    EXPECT_TRUE(exported->endsWith(QString::fromUtf8(c.cause))) << exported->toStdString();
  }
  EXPECT_EQ(QFileInfo(pipe).isFile(), false);
  // QDir::Files lists regular files but not pipes, so an empty list means that no failed attempt
  // left a temporary file behind, hidden or not.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The disk is constructed with the fixture, before SetUp runs, so SetUp can already ask whether
// mounting worked; a skip there keeps the test body from running.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  QString filePath(const char* name) const { return disk_.filePath(name); }

 private:
  testing::SmallDisk disk_;
};

TEST_F(FullDisk, SaveAndExportSayTheDiskIsFullAndKeepTheOldFile) {
  Rig rig;
  GenerateLinear(rig.sim);  // about 200 KB as a file, 180 KB as a picture
  const QString existing = filePath("stara.txt");
  writeAll(existing, "stara zawartość");
  for (const QString& path : {filePath("nowa.txt"), existing}) {
    const std::optional<QString> saved = SaveRiverFile(rig.sim, path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->endsWith(QStringLiteral("brak miejsca na dysku."))) << saved->toStdString();
    // The extension .txt names no picture format, so this writes BMP: 300 x 200 pixels of 3 bytes
    // are 180000 bytes.
    const std::optional<QString> exported = ExportMap(rig.sim.imWater, path);
    ASSERT_TRUE(exported.has_value());
    EXPECT_TRUE(exported->endsWith(QStringLiteral("brak miejsca na dysku.")))
        << exported->toStdString();
  }
  // The old text survives only if the new bytes never go over it in place, and a failed new file
  // must not remain half written.
  EXPECT_EQ(readAll(existing), QByteArray("stara zawartość"));
  EXPECT_FALSE(QFile::exists(filePath("nowa.txt")));
}

// Permissions do not hold for root: the test acts as an ordinary user meanwhile, real
// and effective, keeping root as the saved user to come back to.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : wasRoot_(::geteuid() == 0) {
    // The third argument keeps root as the saved id; without it the destructor could not switch
    // back.
    if (wasRoot_) switched_ = ::setresuid(65534, 65534, 0) == 0;
  }
  ~AsOrdinaryUser() {
    if (switched_) static_cast<void>(::setresuid(0, 0, 0));
  }
  // An ordinary user needs no switch; for root it must have worked, or permissions would not bind.
  bool ready() const { return !wasRoot_ || switched_; }

 private:
  bool wasRoot_;
  bool switched_ = false;
};

TEST(FileErrors, PermissionsOfTheFileAndOfItsFolder) {
  // QTemporaryDir opens its folder to the owner alone. Mode 0755 lets the other user pass through,
  // or the cases below would fail at this folder and not at the one they mean.
  QTemporaryDir dir;
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  const QString closedFolder = dir.filePath("zamkniety");
  const QString openFolder = dir.filePath("otwarty");
  ASSERT_TRUE(QDir(dir.path()).mkdir("zamkniety") && QDir(dir.path()).mkdir("otwarty"));
  ::chmod(QFile::encodeName(closedFolder).constData(), 0555);
  ::chmod(QFile::encodeName(openFolder).constData(), 0777);
  // The folder would allow replacing this file by a rename, so the refusal has to come from the
  // file's own mode.
  const QString readOnly = openFolder + "/tylko_do_odczytu.txt";
  writeAll(readOnly, "stara zawartość");
  ::chmod(QFile::encodeName(readOnly).constData(), 0444);
  const QString unreadable = openFolder + "/nieczytelny.txt";
  writeAll(unreadable, "2\n");
  ::chmod(QFile::encodeName(unreadable).constData(), 0000);

  Rig rig;
  GenerateLinear(rig.sim);
  // Declared after dir, so it is destroyed first: root is back when the temporary folder is
  // removed. The files above are made before the switch.
  AsOrdinaryUser user;
  if (!user.ready()) GTEST_SKIP() << "cannot act as an ordinary user";
  // Takes what follows the last ": ", the cause without the words before it. Success gives an
  // empty string, which matches none of the causes below.
  const auto cause = [](const std::optional<QString>& error) {
    return error ? error->section(QStringLiteral(": "), -1) : QString();
  };
  EXPECT_EQ(cause(SaveRiverFile(rig.sim, closedFolder + "/rzeka.txt")),
            QStringLiteral("brak uprawnień do zapisu w folderze."));
  EXPECT_EQ(cause(ExportMap(rig.sim.imWater, closedFolder + "/mapa.bmp")),
            QStringLiteral("brak uprawnień do zapisu w folderze."));
  EXPECT_EQ(cause(SaveRiverFile(rig.sim, readOnly)),
            QStringLiteral("brak uprawnień do zapisu pliku."));
  EXPECT_EQ(cause(OpenRiverFile(rig.sim, unreadable)),
            QStringLiteral("brak uprawnień do odczytu pliku."));
  EXPECT_EQ(cause(ImportHeightmap(rig.sim, unreadable)),
            QStringLiteral("brak uprawnień do odczytu pliku."));
  EXPECT_EQ(readAll(readOnly), QByteArray("stara zawartość"));
}

}  // namespace
}  // namespace korvalen
