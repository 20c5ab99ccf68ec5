#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <memory>

#include "core/generators/generators.h"
#include "core/terrain/redraw.h"
#include "tests/support/fake_host.h"
#include "ui/view3d/terrain_scene.h"

// Drawn with OpenGL into a framebuffer: run under Xvfb with Mesa's software renderer.

namespace korvalen {
namespace {

constexpr QSize kView(320, 240);

// A context, a framebuffer of the view's size and a scene of a terrain.
struct GlRig {
  QOpenGLContext context;
  QOffscreenSurface surface;
  std::unique_ptr<QOpenGLFramebufferObject> target;
  TerrainScene scene;
  testing::Rig terrain;

  bool start() {
    QSurfaceFormat f;
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    context.setFormat(f);
    if (!context.create()) return false;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return false;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    target = std::make_unique<QOpenGLFramebufferObject>(kView, format);
    QString error;
    return target->bind() && scene.initialize(error);
  }
  // Terrain of w x h cells, heights from `height(x, y)`, its maps painted.
  template <class Height>
  void make(int w, int h, std::int32_t top, Height height) {
    terrain.host[Param::edWidth] = w;
    terrain.host[Param::edHeight] = h;
    GenerateChosen(terrain.sim, 1u);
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
    return target->toImage();
  }
  OrbitCamera above() const {
    OrbitCamera c;
    c.azimuth = 0;
    c.elevation = 89.5f;
    const TerrainState& t = terrain.t;
    c.frame({0, -static_cast<float>(t.TerrainHeight), 0},
            {static_cast<float>(t.TerrainWidth), 0, static_cast<float>(t.MaxHeight)}, kView);
    return c;
  }
};

class View3DTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    rig_ = std::make_unique<GlRig>();
    if (!rig_->start()) QSKIP("no OpenGL 3.3 context here (run the test under Xvfb)");
  }
  void cleanup() {
    if (rig_ && QOpenGLContext::currentContext() != nullptr) rig_->scene.release();
    rig_.reset();
  }

  // A flat terrain seen from above: one colour where the terrain is.
  void aFlatTerrainIsOneColour() {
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
    rig_->make(60, 60, 120, [](int, int y) { return 1 + y * 2; });
    SurfaceLook overhead;
    overhead.lightElevation = 90;  // the same light on every cell of the plane
    const QImage image = rig_->draw(rig_->above(), overhead);
    const int x = kView.width() / 2;
    QVERIFY2(qGreen(image.pixel(x, kView.height() / 2 - 30)) + 30 <
                 qGreen(image.pixel(x, kView.height() / 2 + 30)),
             "no gradient of the depth map on the surface");
  }

 private:
  std::unique_ptr<GlRig> rig_;
};

}  // namespace
}  // namespace korvalen

QTEST_MAIN(korvalen::View3DTest)
#include "view_3d_test.moc"
