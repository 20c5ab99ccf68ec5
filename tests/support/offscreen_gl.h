#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSize>
#include <memory>

namespace korvalen::testing {

// An OpenGL 3.3 context made current on an offscreen surface, drawing into a framebuffer
// of `size` with a depth buffer, for the tests and benchmarks that draw the 3D view.
struct OffscreenGl {
  QOpenGLContext context;
  QOffscreenSurface surface;
  std::unique_ptr<QOpenGLFramebufferObject> target;

  // False where no such context can be had (no display, no driver).
  bool start(QSize size) {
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
    target = std::make_unique<QOpenGLFramebufferObject>(size, format);
    return target->bind();
  }
};

}  // namespace korvalen::testing
