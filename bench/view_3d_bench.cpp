#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <memory>

#include "bench/baseline.h"
#include "core/generators/generators.h"
#include "core/terrain/map_pyramid.h"
#include "render/terrain_scene.h"
#include "tests/support/offscreen_gl.h"
#include "ui/view3d/terrain_view_3d.h"

// The 3D view's frames and updates on a 4000 x 4000 fractal terrain, against the same
// context's plainest drawing of the same texture: run under Xvfb with Mesa
// (scripts/bench.sh does).

namespace korvalen::bench {
namespace {

// The 3D page's view at the window's start size.
constexpr QSize kView(1240, 560);

testing::Rig& terrain() {
  return bigFractalRig();
}

// The same texture on a rectangle that fills the view: a frame as cheap as one can be.
struct FlatFrame : QOpenGLExtraFunctions {
  QOpenGLShaderProgram program;
  unsigned vao = 0, texture = 0;
  explicit FlatFrame(const MapPicture& picture) {
    initializeOpenGLFunctions();
    program.addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 2 - 1, (gl_VertexID >> 1) * 2 - 1);
  uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})");
    program.addShaderFromSourceCode(QOpenGLShader::Fragment, R"(#version 330 core
in vec2 uv;
uniform sampler2D colours;
out vec4 colour;
void main() { colour = vec4(texture(colours, uv).rgb, 1.0); })");
    program.link();
    glGenVertexArrays(1, &vao);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.bits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  void draw() {
    glViewport(0, 0, kView.width(), kView.height());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program.bind();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    program.setUniformValue("colours", 1);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
  }
};

// A context, and the scene of the big terrain's heights in it; false (the benchmark
// skipped) where OpenGL 3.3 cannot be had.
bool startScene(benchmark::State& state, testing::OffscreenGl& gl, TerrainScene& scene) {
  if (!gl.start(kView)) {
    state.SkipWithError("no OpenGL 3.3 context (run under Xvfb)");
    return false;
  }
  QString error;
  if (!scene.initialize(error)) {
    state.SkipWithError(error.toUtf8().constData());
    return false;
  }
  scene.setHeights(terrain().t);
  return true;
}

// A frame of the whole terrain, framed as the page frames it, against the flat frame;
// with the frames a second, the tiles drawn and the view's memory on the CPU (the scene
// and the colours' reduced copies) against the two map pictures' (goal: at most 0.25).
void BM_View3DFrame(benchmark::State& state) {
  testing::OffscreenGl gl;
  TerrainScene scene;
  if (!startScene(state, gl, scene)) return;
  testing::Rig& rig = terrain();
  // The colours as the page gives them: the water map with its reduced copies.
  MapPyramid pyramid(rig.sim.imWater, true);
  scene.setColourLevels(ColourLevels(pyramid));
  FlatFrame flat(rig.sim.imWater);
  OrbitCamera camera;
  const SurfaceLook look;
  const float top = scene.bounds().highest(scene.bounds().levels() - 1, 0, 0) * look.exaggeration;
  camera.frame({0, -static_cast<float>(kSide), 0}, {static_cast<float>(kSide), 0, top}, kView);
  QOpenGLExtraFunctions* f = gl.context.extraFunctions();
  scene.draw(camera, kView, look);
  f->glFinish();
  double terrainSeconds = 0, flatSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    scene.draw(camera, kView, look);
    f->glFinish();
    terrainSeconds += secondsSince(start);
    start = Clock::now();
    flat.draw();
    f->glFinish();
    flatSeconds += secondsSince(start);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ratio"] = terrainSeconds / flatSeconds;
  state.counters["fps"] = frames / terrainSeconds;
  state.counters["tiles"] = static_cast<double>(scene.tilesDrawn());
  state.counters["cpu_memory_ratio"] =
      static_cast<double>(scene.memoryBytes() + pyramid.bytes()) /
      static_cast<double>(rig.sim.imHeight.byteCount() + rig.sim.imWater.byteCount());
  scene.release();
}
BENCHMARK(BM_View3DFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// After a rain step: the changed tiles of a river's path (tiles of 16 x 16 cells along a
// winding line across the terrain) sent to the card, heights and colours with their
// reduced copies, against the flat map's repaint of the same tiles (its reduced copies
// brought up to date and the picture's pixels drawn one to one); goal: at most 2.
void BM_View3DTileUpdate(benchmark::State& state) {
  testing::OffscreenGl gl;
  TerrainScene scene;
  if (!startScene(state, gl, scene)) return;
  testing::Rig& rig = terrain();
  constexpr int kTile = DirtyTiles::kTile;
  std::vector<QPoint> tiles;
  for (int i = 0; i < 120; ++i)
    tiles.emplace_back(10 + i, 60 + static_cast<int>(30 * std::sin(i * 0.1)));
  const MapPicture& picture = rig.sim.imHeight;
  const QImage source(picture.bits(), picture.width(), picture.height(),
                      static_cast<qsizetype>(picture.bytesPerLine()), QImage::Format_RGBX8888);
  QImage screen(kView, QImage::Format_RGB32);
  MapPyramid pyramid(picture, false), flatPyramid(picture, false);
  (void)flatPyramid.level(1);
  scene.setColourLevels(ColourLevels(pyramid));
  QOpenGLExtraFunctions* f = gl.context.extraFunctions();
  double sendSeconds = 0, flatSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    // As the page does: the reduced copies brought up to date, then every level sent.
    for (const QPoint& t : tiles)
      pyramid.markTile(t.x(), t.y());
    const std::vector<ColourLevel> levels = ColourLevels(pyramid);
    scene.updateTiles(&rig.t, &levels, tiles);
    f->glFinish();
    sendSeconds += secondsSince(start);
    start = Clock::now();
    // The flat map's own: its reduced copies brought up to date for the same tiles, then
    // the tiles drawn one to one.
    for (const QPoint& t : tiles)
      flatPyramid.markTile(t.x(), t.y());
    benchmark::DoNotOptimize(flatPyramid.level(1).pixels);
    {
      QPainter p(&screen);
      for (const QPoint& t : tiles) {
        const QRect r(t.x() * kTile, t.y() * kTile, kTile, kTile);
        p.drawImage(QPoint(r.x() % kView.width(), r.y() % kView.height()), source, r);
      }
    }
    benchmark::DoNotOptimize(screen.bits());
    flatSeconds += secondsSince(start);
  }
  state.counters["ratio"] = sendSeconds / flatSeconds;
  state.counters["tiles"] = static_cast<double>(tiles.size());
  scene.release();
}
BENCHMARK(BM_View3DTileUpdate)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
