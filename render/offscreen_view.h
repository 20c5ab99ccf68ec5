#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <variant>

#include "core/terrain/map_picture.h"
#include "core/terrain/terrain_state.h"
#include "render/terrain_scene.h"

class QOffscreenSurface;

namespace korvalen {

// How a picture of the terrain in 3D is taken without a window: its size, the camera's
// angles (as OrbitCamera's; the whole terrain framed) and the surface's look.
struct ViewPicture {
  QSize size{1200, 800};
  float azimuth = OrbitCamera{}.azimuth;
  float elevation = OrbitCamera{}.elevation;
  SurfaceLook look;
};

// A surface to draw the terrain on without a window. Made on the program's main thread, as
// Qt makes offscreen surfaces; drawn on from one thread at a time, any thread.
class OffscreenView {
 public:
  OffscreenView();
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  // Whether OpenGL 3.3 can be had here; the reason in Polish when not. Asked on the main
  // thread, before drawing.
  bool available(QString& reason);
  // The terrain coloured by `colours`, or the reason in Polish it could not be drawn.
  std::variant<QImage, QString> draw(const TerrainState& t, const MapPicture& colours,
                                     const ViewPicture& picture);

 private:
  std::unique_ptr<QOffscreenSurface> surface_;
};

}  // namespace korvalen
