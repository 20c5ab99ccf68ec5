/*
 * Takes a still picture of the terrain with no window, by drawing into a framebuffer object. The
 * constructor makes one offscreen surface; available and draw each create an OpenGL context of
 * their own on it and drop it on return, so no scene or texture is kept between calls. draw fills
 * a fresh TerrainScene, frames the whole terrain with an OrbitCamera and reads the pixels back, or
 * returns the reason in Polish.
 */
#include "render/offscreen_view.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <algorithm>

namespace korvalen {

namespace {

QSurfaceFormat viewFormat() {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  return format;
}

QString noContext() {
  return QCoreApplication::translate(
      "OffscreenView",
      "nie można utworzyć kontekstu OpenGL 3.3 (brak sterownika grafiki lub ekranu)");
}

}  // namespace

OffscreenView::OffscreenView() : surface_(std::make_unique<QOffscreenSurface>()) {
  surface_->setFormat(viewFormat());
  surface_->create();
}

OffscreenView::~OffscreenView() = default;

bool OffscreenView::available(QString& reason) {
  QOpenGLContext context;
  context.setFormat(viewFormat());
  if (!surface_->isValid() || !context.create() || !context.makeCurrent(surface_.get())) {
    reason = noContext();
    return false;
  }
  // A full initialize is the test: it checks the version the driver really gave and builds the
  // shaders. release does nothing when initialize failed.
  TerrainScene scene;
  const bool ok = scene.initialize(reason);
  scene.release();
  context.doneCurrent();
  return ok;
}

std::variant<QImage, QString> OffscreenView::draw(const TerrainState& t, const MapPicture& colours,
                                                  const ViewPicture& picture) {
  QOpenGLContext context;
  context.setFormat(viewFormat());
  if (!surface_->isValid() || !context.create() || !context.makeCurrent(surface_.get()))
    return noContext();
  // Declared outside the block below, so that the framebuffer object is destroyed while the
  // context is still current and the result outlives it.
  QImage image;
  QString error;
  {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject target(picture.size, format);
    TerrainScene scene;
    if (!target.isValid() || !target.bind()) {
      error = QCoreApplication::translate("OffscreenView",
                                          "karta graficzna nie przyjęła obrazu %1 × %2")
                  .arg(picture.size.width())
                  .arg(picture.size.height());
    } else if (scene.initialize(error)) {
      scene.setHeights(t);
      scene.setColours(colours);
      OrbitCamera camera;
      camera.azimuth = picture.azimuth;
      camera.elevation = std::clamp(picture.elevation, OrbitCamera::kLowest, OrbitCamera::kHighest);
      const HeightBounds& bounds = scene.bounds();
      // The top level is a single patch, so its bound covers the whole terrain. Rows run towards
      // negative y, hence the box from -TerrainHeight to 0.
      const float top = bounds.levels() > 0 ? bounds.highest(bounds.levels() - 1, 0, 0) : 0.0f;
      camera.frame({0, -static_cast<float>(t.TerrainHeight), 0},
                   {static_cast<float>(t.TerrainWidth), 0, top * picture.look.exaggeration},
                   picture.size);
      scene.draw(camera, picture.size, picture.look);
      image = target.toImage();
      target.release();
      scene.release();
    }
  }
  context.doneCurrent();
  if (image.isNull() && error.isEmpty())
    error = QCoreApplication::translate("OffscreenView", "zabrakło pamięci na obraz");
  if (!error.isEmpty()) return error;
  return image;
}

}  // namespace korvalen
