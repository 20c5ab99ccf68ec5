#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/generators/generators.h"
#include "core/terrain/map_pyramid.h"
#include "core/terrain/redraw.h"
#include "render/terrain_scene.h"
#include "tests/support/fake_host.h"
#include "tests/support/offscreen_gl.h"
#include "tests/ui/window_test.h"
#include "ui/maps/map_legend.h"
#include "ui/pages/generator_page.h"
#include "ui/pages/simulator_page.h"
#include "ui/pages/view_page.h"
#include "ui/view3d/terrain_view_3d.h"
#include "ui/view3d/view_3d_page.h"
#include "ui/window/status_bar.h"

// Drawn with OpenGL into a framebuffer: run under Xvfb with Mesa's software renderer
// (KORVALEN_NEEDS_OPENGL set: a test that cannot have a context fails), and where none
// can be had, to see the page say so.

namespace korvalen {
namespace {

constexpr QSize kView(320, 240);

// A context, a framebuffer of the view's size and a scene of a terrain.
struct GlRig {
  testing::OffscreenGl gl;
  TerrainScene scene;
  testing::Rig terrain;

  bool start() {
    QString error;
    return gl.start(kView) && scene.initialize(error);
  }
  // Terrain of w x h cells (any size, as a river file may hold), heights from
  // `height(x, y)`, its maps painted.
  template <class Height>
  void make(int w, int h, std::int32_t top, Height height) {
    terrain.host[Param::edWidth] = std::max(w, 20);
    terrain.host[Param::edHeight] = std::max(h, 20);
    GenerateChosen(terrain.sim, 1u);
    ResizeTerrain(terrain.sim, w, h);
    TerrainState& t = terrain.t;
    t.WaterLevel = 0;
    t.MaxHeight = top;
    for (int x = 1; x <= w; ++x)
      for (int y = 1; y <= h; ++y)
        t.Heights.set(x, y, height(x, y));
    RedrawMaps(terrain.sim);
    scene.setHeights(t);
    scene.setColours(terrain.sim.imHeight);
  }
  QImage draw(const OrbitCamera& camera, const SurfaceLook& look = {}) {
    scene.draw(camera, kView, look);
    return gl.target->toImage();
  }
  OrbitCamera above() const {
    OrbitCamera c;
    c.azimuth = 0;
    c.elevation = 89.5f;
    const TerrainState& t = terrain.t;
    // Straight from above the heights hardly matter: the plane's rectangle fills the view.
    c.frame({0, -static_cast<float>(t.TerrainHeight), 0},
            {static_cast<float>(t.TerrainWidth), 0, 0}, kView);
    return c;
  }
};

bool openGLRequired() {
  return qEnvironmentVariableIsSet("KORVALEN_NEEDS_OPENGL");
}

// The eight corners of a box as the camera projects them, all within the view.
bool boxInView(const OrbitCamera& c, const QVector3D& low, const QVector3D& high,
               QSize view = kView) {
  const QMatrix4x4 m = c.projection(view, (high - low).length()) * c.view();
  for (int i = 0; i < 8; ++i) {
    const QVector3D p = m.map(QVector3D((i & 1) ? high.x() : low.x(), (i & 2) ? high.y() : low.y(),
                                        (i & 4) ? high.z() : low.z()));
    if (std::abs(p.x()) > 1.0001f || std::abs(p.y()) > 1.0001f || std::abs(p.z()) > 1.0001f)
      return false;
  }
  return true;
}

class View3DTest : public testing::WindowTest {
  Q_OBJECT
  // A context for the scene's tests, or the test skipped (failed where one is required).
  bool drawing() {
    rig_ = std::make_unique<GlRig>();
    if (rig_->start()) return true;
    rig_.reset();
    if (openGLRequired()) qFatal("no OpenGL 3.3 context under Xvfb");
    return false;
  }
  View3DPage& page() { return form_->mapPages().view3DPage(); }
  void showPage() {
    form_->resize(900, 650);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->mapPages().PageControl1->setCurrentWidget(page().tab3D);
    QTest::qWait(50);
  }

 private slots:
  void cleanup() {
    if (rig_ && QOpenGLContext::currentContext() != nullptr) rig_->scene.release();
    rig_.reset();
    form_.reset();
  }

  // Framed, the whole terrain is in sight, whatever its shape.
  void framesTerrainsOfAnyShape() {
    for (const QSize cells : {QSize(1, 1), QSize(20, 4000), QSize(4000, 20), QSize(4000, 4000)}) {
      for (const float azimuth : {0.0f, 20.0f, 135.0f}) {
        OrbitCamera c;
        c.azimuth = azimuth;
        const QVector3D low(0, -static_cast<float>(cells.height()), 0);
        const QVector3D high(static_cast<float>(cells.width()), 0, 300);
        c.frame(low, high, kView);
        // In sight, and not lost in it: a side of the box reaches near the view's edge.
        const QMatrix4x4 m = c.projection(kView, (high - low).length()) * c.view();
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
          const QVector3D p =
              m.map(QVector3D((i & 1) ? high.x() : low.x(), (i & 2) ? high.y() : low.y(),
                              (i & 4) ? high.z() : low.z()));
          reach = std::max({reach, std::abs(p.x()), std::abs(p.y())});
        }
        QVERIFY(reach > 0.8f);
        QVERIFY2(boxInView(c, low, high), qPrintable(QStringLiteral("%1 x %2 from %3°")
                                                         .arg(cells.width())
                                                         .arg(cells.height())
                                                         .arg(azimuth)));
      }
    }
  }

  // Turning about a point keeps it where it is seen; zooming towards one keeps it too.
  void orbitAndZoomKeepTheirPoint() {
    OrbitCamera c;
    c.frame({0, -200, 0}, {300, 0, 60}, kView);
    const QVector3D pivot(220, -40, 30);
    const auto seen = [&] { return (c.projection(kView, 500) * c.view()).map(pivot); };
    const QVector3D before = seen();
    c.orbit(pivot, 35, -12);
    QVERIFY((seen() - before).toVector2D().length() < 1e-3f);
    c.zoom(pivot, 0.5f);
    QVERIFY((seen() - before).toVector2D().length() < 1e-3f);
  }

  // A flat terrain seen from above: one colour where the terrain is.
  void aFlatTerrainIsOneColour() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    rig_->make(60, 40, 100, [](int, int) { return 50; });
    const QImage image = rig_->draw(rig_->above());
    const QRgb middle = image.pixel(kView.width() / 2, kView.height() / 2);
    QVERIFY(qGreen(middle) > 50);
    for (int dx = -40; dx <= 40; dx += 20)
      for (int dy = -30; dy <= 30; dy += 15)
        QCOMPARE(image.pixel(kView.width() / 2 + dx, kView.height() / 2 + dy), middle);
  }

  // The depth map's colours lie on the surface: a terrain rising down the rows is darker
  // at its top rows than at its bottom ones, seen from above.
  void theMapsColoursLieOnTheSurface() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    rig_->make(60, 60, 120, [](int, int y) { return 1 + y * 2; });
    SurfaceLook overhead;
    overhead.lightElevation = 90;  // the same light on every cell of the plane
    const QImage image = rig_->draw(rig_->above(), overhead);
    const int x = kView.width() / 2;
    QVERIFY2(qGreen(image.pixel(x, kView.height() / 2 - 30)) + 30 <
                 qGreen(image.pixel(x, kView.height() / 2 + 30)),
             "no gradient of the depth map on the surface");
  }

  // A ridge along the columns lit from the left: its left slope brighter than its right.
  void aRidgeIsBrighterOnItsLitSide() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    rig_->make(60, 40, 200, [](int x, int) { return 150 - 5 * std::abs(x - 30); });
    SurfaceLook fromLeft;
    fromLeft.exaggeration = 1;
    fromLeft.lightAzimuth = 270;  // from beyond the left edge
    fromLeft.lightElevation = 30;
    const QImage image = rig_->draw(rig_->above(), fromLeft);
    const int y = kView.height() / 2;
    const int left = qGreen(image.pixel(kView.width() / 2 - 25, y));
    const int right = qGreen(image.pixel(kView.width() / 2 + 25, y));
    QVERIFY2(left > right + 40, qPrintable(QStringLiteral("%1 against %2").arg(left).arg(right)));
  }

  // Terrains of one cell and of a long strip drawn framed: the land at the middle of the view.
  void drawsTerrainsOfOneCellAndALongStrip() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    for (const QSize cells : {QSize(1, 1), QSize(3, 2), QSize(20, 4000), QSize(4000, 20)}) {
      rig_->make(cells.width(), cells.height(), 100, [](int, int) { return 60; });
      const QImage image = rig_->draw(rig_->above());
      QVERIFY2(image.pixel(kView.width() / 2, kView.height() / 2) != image.pixel(1, 1),
               qPrintable(QStringLiteral("%1 x %2").arg(cells.width()).arg(cells.height())));
    }
  }

  // Far away, a river one cell wide still shows: the reduced copies that keep rivers, as
  // on the flat map, are the colours' levels.
  void aRiverOneCellWideShowsFarAway() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    rig_->make(1200, 900, 100, [](int, int) { return 50; });
    MapPicture& water = rig_->terrain.sim.imWater;
    for (int py = 0; py < 900; ++py)
      water.setPixel(600, py, 0xFFC800);  // a river down the middle column, in the sea's blue
    MapPyramid pyramid(water, true);
    rig_->scene.setColourLevels(ColourLevels(pyramid));
    SurfaceLook overhead;
    overhead.lightElevation = 90;
    const QImage image = rig_->draw(rig_->above(), overhead);
    // Across the middle of the view, row after row: a blue pixel near the middle column.
    int rows = 0, seen = 0;
    for (int y = kView.height() / 2 - 60; y <= kView.height() / 2 + 60; y += 10, ++rows)
      for (int x = kView.width() / 2 - 3; x <= kView.width() / 2 + 3; ++x)
        if (qBlue(image.pixel(x, y)) > qGreen(image.pixel(x, y))) {
          ++seen;
          break;
        }
    QCOMPARE(seen, rows);
  }

  // A cell painted anew shows on the surface at the next draw, its tile sent alone.
  void aPaintedCellShowsAfterTheNextDraw() {
    if (!drawing()) QSKIP("no OpenGL 3.3 context here");
    rig_->make(40, 40, 100, [](int, int) { return 50; });
    const QImage before = rig_->draw(rig_->above());
    MapPicture& depth = rig_->terrain.sim.imHeight;
    for (int px = 14; px <= 25; ++px)
      for (int py = 14; py <= 25; ++py)
        depth.setPixel(px, py, 0xFF0000);  // blue
    rig_->scene.updateColours(depth, 14, 14, 25, 25);
    const QImage after = rig_->draw(rig_->above());
    const QPoint middle(kView.width() / 2, kView.height() / 2);
    QVERIFY(qBlue(after.pixel(middle)) > 100);
    QCOMPARE(qBlue(before.pixel(middle)), 0);
    QCOMPARE(after.pixel(5, 5), before.pixel(5, 5));  // the background as it was
  }

  // The page: the view draws where OpenGL can be had, and says in Polish where it cannot,
  // the other pages working on. Pointing names the cell; a click with "Kliknięcie generuje
  // deszcz" rains on it; the export writes the view at the size asked.
  void thePageDrawsOrSaysWhyNot() {
    openWindow();
    showPage();
    QTest::qWait(100);
    // "Legenda" shows the scale of the colours on the surface, whatever draws them.
    form_->viewPage().edLegend->setChecked(true);
    QVERIFY(page().legendWater3D->isVisible());
    page().edSurfaceMap->setCurrentIndex(2);
    QVERIFY(page().legendFlow3D->isVisible());
    QVERIFY(!page().legendWater3D->isVisible());
    page().edSurfaceMap->setCurrentIndex(1);
    if (page().view() == nullptr || !page().view()->available()) {
      QVERIFY(!openGLRequired());
      QCOMPARE(page().stack3D->currentWidget(), page().edNoOpenGL);
      QVERIFY(page().edNoOpenGL->text().contains(QStringLiteral("niedostępny")));
      QVERIFY(!page().btExport3D->isEnabled());
      form_->simulatorPage().btRain->click();  // the rest works
      QVERIFY(page().exportView(QStringLiteral("/nonexistent/x.png"), 1).has_value());
      return;
    }
    TerrainView3D& view = *page().view();
    const std::optional<QPoint> cell = view.cellAt(QPoint(view.width() / 2, view.height() / 2));
    QVERIFY(cell.has_value());
    QVERIFY(form_->terrain().inGrid(cell->x(), cell->y()));
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QVERIFY(form_->statusBar().edCell->text().startsWith(QStringLiteral("Wysokość:")));
    form_->simulatorPage().edRain->setChecked(true);
    const std::uint64_t steps = form_->document().simulation().walkSteps;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    QVERIFY(form_->document().simulation().walkSteps > steps);  // it rained

    // A new, taller terrain of the same size, made while the page is shown: framed whole
    // once made, its highest land in sight.
    form_->generatorPage().edGen->setCurrentIndex(1);  // parabolic
    form_->generatorPage().btGen->click();
    QTest::qWait(50);
    view.repaint();
    const TerrainState& t = form_->terrain();
    const float top = static_cast<float>(t.MaxHeight - t.WaterLevel) * view.look().exaggeration;
    QVERIFY(boxInView(view.camera(), {0, -static_cast<float>(t.TerrainHeight), 0},
                      {static_cast<float>(t.TerrainWidth), 0, top}, view.size()));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("widok.png"));
    QVERIFY(!page().exportView(path, 2));
    const QImage written(path);
    QCOMPARE(written.size(), view.size() * 2);
    QVERIFY(page().exportView(QStringLiteral("/nonexistent/x.png"), 1).has_value());
  }

 private:
  std::unique_ptr<GlRig> rig_;
};

}  // namespace
}  // namespace korvalen

QTEST_MAIN(korvalen::View3DTest)
#include "view_3d_test.moc"
