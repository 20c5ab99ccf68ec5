#include "ui/view3d/terrain_view_3d.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTimer>
#include <algorithm>

#include "ui/document/flow_cache.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

namespace {

constexpr int kTile = DirtyTiles::kTile;

}  // namespace

TerrainView3D::TerrainView3D(TerrainDocument& document, QWidget* parent)
    : QOpenGLWidget(parent), document_(document) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  connect(&document, &TerrainDocument::terrainReplaced, this, &TerrainView3D::terrainReplaced);
  connect(&document, &TerrainDocument::cellsChanged, this, &TerrainView3D::changed);
  connect(&document, &TerrainDocument::historyChanged, this, &TerrainView3D::changed);
  connect(&document, &TerrainDocument::operationEnded, this, [this] { update(); });
  frameTimer_.setSingleShot(true);
  connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
}

TerrainView3D::~TerrainView3D() {
  cleanup();
}

void TerrainView3D::cleanup() {
  if (!initialized_ || context() == nullptr) return;
  makeCurrent();
  scene_.release();
  doneCurrent();
  initialized_ = false;
}

void TerrainView3D::setMap(SurfaceMap map) {
  if (map_ == map) return;
  map_ = map;
  coloursOwed_ = true;
  update();
}

void TerrainView3D::setLook(const SurfaceLook& look) {
  const bool stretched = look.exaggeration != look_.exaggeration;
  look_ = look;
  // Stretched, the land leaves the frame it had: framed anew.
  if (stretched && initialized_) {
    frameTerrain();
    return;
  }
  update();
}

void TerrainView3D::frameTerrain() {
  const TerrainState& t = document_.terrain();
  const float w = static_cast<float>(std::max(t.TerrainWidth, 1));
  const float h = static_cast<float>(std::max(t.TerrainHeight, 1));
  const float top = scene_.bounds().levels() > 0
                        ? scene_.bounds().highest(scene_.bounds().levels() - 1, 0, 0)
                        : 0.0f;
  camera_.frame({0, -h, 0}, {w, 0, top * look_.exaggeration}, size());
  update();
}

void TerrainView3D::zoomBy(float factor) {
  camera_.zoom(camera_.target, factor);
  update();
}

void TerrainView3D::terrainReplaced() {
  heightsOwed_ = coloursOwed_ = true;
  frameOwed_ = true;  // a new terrain is framed whole, whatever its size, once it is made
  update();
}

void TerrainView3D::changed() {
  // While a rain runs, a frame at most every few times what the last one took: drawn by a
  // software renderer, frames at the flat maps' rate would take the rain's time.
  if (frameTimer_.isActive()) return;
  const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : 1'000'000;
  const qint64 wait = std::max<qint64>(16, 4 * lastFrameMs_) - since;
  if (wait <= 0) {
    update();
  } else {
    frameTimer_.start(static_cast<int>(std::min<qint64>(wait, 1000)));
  }
}

const MapPicture& TerrainView3D::colours() const {
  const Simulation& sim = document_.simulation();
  switch (map_) {
    case SurfaceMap::Water:
      return sim.imWater;
    case SurfaceMap::Flow:
      return document_.flow().picture();
    case SurfaceMap::Depth:
      break;
  }
  return sim.imHeight;
}

void TerrainView3D::initializeGL() {
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TerrainView3D::cleanup,
          Qt::UniqueConnection);
  QString reason;
  available_ = context() != nullptr && context()->isValid() && scene_.initialize(reason);
  initialized_ = available_;
  heightsOwed_ = coloursOwed_ = true;
  if (!available_ && onUnavailable) onUnavailable(reason);
}

void TerrainView3D::sync() {
  const Simulation& sim = document_.simulation();
  const TerrainState& t = sim.terrain;
  // A grid being replaced under the view (events pumped by an import) is drawn once made.
  if (!StorageHoldsTerrain(t, false)) return;
  const QSize cells(t.TerrainWidth, t.TerrainHeight);
  if (t.WaterLevel != sentWaterLevel_) heightsOwed_ = true;
  const MapPicture& depth = sim.imHeight;
  if (map_ == SurfaceMap::Flow) {
    // The flow map as the page "Spływ" keeps it: computed for a new grid, its rivers
    // followed after rains.
    FlowCache& flow = document_.flow();
    if (flow.mustCompute()) {
      flow.compute();
      coloursOwed_ = true;
      if (onFlowComputed) onFlowComputed();
    } else {
      flow.followMarks();
    }
  }
  const MapPicture& shown = colours();
  // Reduced copies of the colours that keep the rivers, as the flat maps keep them, for
  // the land far away.
  if (!pyramid_ || pyramidOf_ != &shown) {
    pyramid_ = std::make_unique<MapPyramid>(shown, map_ != SurfaceMap::Depth);
    pyramidOf_ = &shown;
    coloursOwed_ = true;
  }
  bool all = false;
  // Every cell whose height changes is painted anew on the depth map: its changed tiles
  // are the heights' too.
  std::vector<QPoint> heightTiles, colourTiles;
  depth.dirtyTiles().take(DirtyTiles::k3DView, all, [&](int tx, int ty) {
    if (!all) heightTiles.emplace_back(tx, ty);
  });
  if (all) {
    heightsOwed_ = true;
    if (&shown == &depth) coloursOwed_ = true;
  }
  if (&shown == &depth) {
    colourTiles = heightTiles;
  } else {
    shown.dirtyTiles().take(DirtyTiles::k3DView, all, [&](int tx, int ty) {
      if (!all) colourTiles.emplace_back(tx, ty);
    });
    if (all) coloursOwed_ = true;
  }
  if (!heightsOwed_) scene_.updateTiles(&t, nullptr, heightTiles);
  if (!coloursOwed_ && !colourTiles.empty()) {
    for (const QPoint& tile : colourTiles)
      pyramid_->markTile(tile.x(), tile.y());
    const std::vector<ColourLevel> levels = ColourLevels(*pyramid_);
    scene_.updateTiles(nullptr, &levels, colourTiles);
  }
  if (heightsOwed_) {
    scene_.setHeights(t);
    sentWaterLevel_ = t.WaterLevel;
    heightsOwed_ = false;
  }
  if (coloursOwed_) {
    pyramid_->markAll();
    scene_.setColourLevels(ColourLevels(*pyramid_));
    coloursOwed_ = false;
  }
  // Framed when its size changes, and once a new terrain is whole (a generation that
  // handles events is drawn while it makes the land).
  if (cells != framedSize_ || (frameOwed_ && !document_.busy())) {
    framedSize_ = cells;
    frameOwed_ = document_.busy();
    frameTerrain();
  }
}

std::vector<ColourLevel> ColourLevels(MapPyramid& pyramid) {
  std::vector<ColourLevel> levels;
  for (int k = 0; k <= pyramid.deepest(); ++k) {
    const MapPyramid::Level l = pyramid.level(k);
    levels.push_back({l.width, l.height, l.pixels});
  }
  return levels;
}

void TerrainView3D::paintGL() {
  if (!initialized_) return;
  QElapsedTimer took;
  took.start();
  sync();
  keepAboveGround();
  const qreal ratio = devicePixelRatioF();
  scene_.draw(camera_, QSize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio)),
              look_);
  // The card's work included: what a frame really costs here.
  context()->functions()->glFinish();
  lastFrameMs_ = took.elapsed();
  sinceFrame_.start();
}

bool TerrainView3D::event(QEvent* e) {
  // A context that could not be made is never initialized: nothing else tells of it.
  if (e->type() == QEvent::Show && available_)
    QTimer::singleShot(0, this, [this] {
      if (available_ && !isValid()) {
        available_ = false;
        if (onUnavailable) onUnavailable(tr("brak sterownika grafiki"));
      }
    });
  // The view's own keys before the window's shortcuts (Ctrl+0 fits the flat maps).
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if (key == Qt::Key_0 || key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Equal ||
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
      e->accept();
      return true;
    }
  }
  return QOpenGLWidget::event(e);
}

QImage TerrainView3D::picture(int scale) {
  if (!initialized_) return {};
  scale = std::clamp(scale, 1, 8);
  const QSize size(width() * scale, height() * scale);
  makeCurrent();
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  QOpenGLFramebufferObject target(size, format);
  QImage image;
  if (target.isValid() && target.bind()) {
    sync();
    scene_.draw(camera_, size, look_);
    image = target.toImage();
    target.release();
  }
  doneCurrent();
  return image;
}

}  // namespace korvalen
