/*
 * Draws the terrain as one small grid of quads, repeated for each patch that SelectTiles picks.
 * Heights lie in an integer texture that the vertex shader reads to place and light each corner;
 * colours lie in a second texture, with reduced copies as its mipmap levels. initialize comes
 * first, then heights and colours, then draw, and release at the end, all with the same OpenGL
 * context current. The update methods send just the changed parts, and send everything again when
 * the size no longer matches. ready_ guards the drawing and uploading, so without a working
 * program these do nothing on the card.
 */
#include "render/terrain_scene.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace korvalen {

namespace {

constexpr int kQuads = LodTile::kQuads;
// Enough patches for a close look at a large terrain, few enough for a software renderer.
constexpr std::size_t kMaxTiles = 320;
// Given to SelectTiles: patches whose quads look larger than this are split while kMaxTiles
// allows.
constexpr float kPixelsPerQuad = 5;
// Rows of heights converted at a time for the card: a small buffer, whatever the terrain.
constexpr std::size_t kStagingCells = 1 << 16;

// Corner (3, 0) of a patch at cell (32, 0) with step 2 stands on cell 38. Cells are clamped to the
// last one, so quads reaching past the terrain's edge shrink to nothing instead of reading outside
// the texture. The normal comes from the height difference between the neighbours one step away on
// either side, hence 2 * step as its z; dy keeps its sign because rows run towards negative y.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in ivec3 corner;  // column and row in the patch, and 1 on its skirt
layout(location = 1) in ivec3 tile;    // the patch's first cell and its step
uniform mat4 viewProjection;
uniform isampler2D heights;
uniform ivec2 size;
uniform float exaggeration;
out vec2 uv;
out vec3 normal;
float heightAt(ivec2 c) {
  c = clamp(c, ivec2(0), size - 1);
  return float(max(texelFetch(heights, c, 0).r, 0)) * exaggeration;
}
void main() {
  int step = tile.z;
  ivec2 c = clamp(tile.xy + corner.xy * step, ivec2(0), size - 1);
  float z = heightAt(c);
  float dx = heightAt(c + ivec2(step, 0)) - heightAt(c - ivec2(step, 0));
  float dy = heightAt(c + ivec2(0, step)) - heightAt(c - ivec2(0, step));
  normal = vec3(-dx, dy, 2.0 * float(step));
  // The skirt hangs below the sea, closing the gaps where coarser patches meet finer ones.
  if (corner.z != 0) z = -0.5;
  uv = (vec2(c) + 0.5) / vec2(size);
  // Cells' centres, but across the whole cell where a side has one: a terrain one cell
  // wide would have no breadth.
  ivec2 reach = tile.xy + corner.xy * step;
  vec2 at = vec2(c) + 0.5;
  if (size.x == 1) at.x = float(min(reach.x, 1));
  if (size.y == 1) at.y = float(min(reach.y, 1));
  gl_Position = viewProjection * vec4(at.x, -at.y, z, 1.0);
}
)";

// Brightness runs from 0.3, turned away from the light, to 1, facing it. The normal is made unit
// length again because blending between corners shortens it; light has to arrive as a unit vector.
const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
in vec3 normal;
uniform sampler2D colours;
uniform vec3 light;
out vec4 colour;
void main() {
  vec3 base = texture(colours, uv).rgb;
  float lit = 0.3 + 0.7 * max(dot(normalize(normal), light), 0.0);
  colour = vec4(base * lit, 1.0);
}
)";

}  // namespace

TerrainScene::TerrainScene() = default;
TerrainScene::~TerrainScene() = default;

bool TerrainScene::initialize(QString& error) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr || !context->isValid()) {
    error = QCoreApplication::translate("TerrainScene", "brak kontekstu OpenGL");
    return false;
  }
  // The format the driver granted, which can be lower than the one asked for.
  const QSurfaceFormat f = context->format();
  if (context->isOpenGLES() || f.majorVersion() < 3 ||
      (f.majorVersion() == 3 && f.minorVersion() < 3)) {
    error = QCoreApplication::translate("TerrainScene", "potrzebny OpenGL 3.3, dostępny %1.%2")
                .arg(f.majorVersion())
                .arg(f.minorVersion());
    return false;
  }
  // Looks up the OpenGL functions of the current context; no gl call of this class may come before
  // it.
  initializeOpenGLFunctions();
  program_ = std::make_unique<QOpenGLShaderProgram>();
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) ||
      !program_->link()) {
    error =
        QCoreApplication::translate("TerrainScene", "sterownik nie przyjął programu cieniującego");
    // ready_ is still false here, so a later draw returns at once and release has nothing to
    // delete.
    program_.reset();
    return false;
  }
  // The patch: its grid, then each edge again as the skirt's lower row.
  std::vector<std::int32_t> corners;
  const auto corner = [&](int i, int j, int skirt) {
    corners.insert(corners.end(), {i, j, skirt});
    // Three numbers make a corner, so this is the index of the one just added.
    return static_cast<std::uint32_t>(corners.size() / 3 - 1);
  };
  // Row by row and before any skirt corner: at() relies on this order, for example at(2, 1) = 35.
  // The grid takes indices 0 to 1088 and the skirts follow.
  for (int j = 0; j <= kQuads; ++j)
    for (int i = 0; i <= kQuads; ++i)
      corner(i, j, 0);
  const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kQuads + 1) + i); };
  std::vector<std::uint32_t> index;
  for (int j = 0; j < kQuads; ++j)
    for (int i = 0; i < kQuads; ++i)
      index.insert(index.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1),
                                 at(i + 1, j + 1)});
  // Hangs a strip of quads from one edge. Its upper corners are the grid's own, its lower ones new
  // copies marked with 1, which the shader puts below the sea. The first step only records its
  // pair, as a quad needs two.
  const auto skirt = [&](auto edge) {
    std::uint32_t lastTop = 0, lastLow = 0;
    for (int k = 0; k <= kQuads; ++k) {
      const auto [i, j] = edge(k);
      const std::uint32_t top = at(i, j), low = corner(i, j, 1);
      if (k > 0) index.insert(index.end(), {lastTop, lastLow, top, top, lastLow, low});
      lastTop = top;
      lastLow = low;
    }
  };
  skirt([](int k) { return std::pair{k, 0}; });
  skirt([](int k) { return std::pair{k, kQuads}; });
  skirt([](int k) { return std::pair{0, k}; });
  skirt([](int k) { return std::pair{kQuads, k}; });
  // 32 * 32 quads and 4 * 32 skirt quads, six indices each: 6912.
  indexCount_ = static_cast<int>(index.size());

  glGenVertexArrays(1, &vao_);
  // The vertex array records the attribute layout and the index buffer bound below, so draw only
  // has to bind it again.
  glBindVertexArray(vao_);
  glGenBuffers(1, &patch_);
  glBindBuffer(GL_ARRAY_BUFFER, patch_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(std::int32_t)),
               corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribIPointer(0, 3, GL_INT, 3 * sizeof(std::int32_t), nullptr);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(index.size() * sizeof(std::uint32_t)), index.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  // Tiles are sent as they lie in memory, so LodTile must stay three ints in the order x0, y0,
  // step.
  glVertexAttribIPointer(1, 3, GL_INT, sizeof(LodTile), nullptr);
  // Moves on once per patch instead of once per corner, so all corners of a patch share one tile.
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);

  // Only names so far; setHeights and setColourLevels give the textures their storage.
  glGenTextures(1, &heights_);
  glGenTextures(1, &colours_);
  ready_ = true;
  return true;
}

// The context of initialize must be current, as the names belong to it. The sizes are cleared so
// that after a new initialize even an update sends everything.
void TerrainScene::release() {
  if (!ready_) return;
  glDeleteTextures(1, &heights_);
  glDeleteTextures(1, &colours_);
  glDeleteBuffers(1, &patch_);
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &vao_);
  program_.reset();
  heightsSize_ = coloursSize_ = QSize();
  ready_ = false;
}

void TerrainScene::setHeights(const TerrainState& t) {
  // Done even without a working program, so bounds() can be used on its own.
  bounds_.reset(t);
  if (!ready_) return;
  const int w = std::max(t.TerrainWidth, 0), h = std::max(t.TerrainHeight, 0);
  glBindTexture(GL_TEXTURE_2D, heights_);
  if (heightsSize_ != QSize(w, h)) {
    // At least one cell each way, even for an empty terrain; draw goes by heightsSize_ and skips
    // it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32I, std::max(w, 1), std::max(h, 1), 0, GL_RED_INTEGER,
                 GL_INT, nullptr);
    // Integer textures cannot be blended between cells, and the default filter would expect mipmap
    // levels that are not there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    heightsSize_ = QSize(w, h);
  }
  if (w > 0 && h > 0) sendHeights(t, 1, 1, w, h);
}

void TerrainScene::updateHeights(const TerrainState& t, int x0, int y0, int x1, int y1) {
  if (heightsSize_ != QSize(t.TerrainWidth, t.TerrainHeight)) return setHeights(t);
  x0 = std::max(x0, 1), y0 = std::max(y0, 1);
  x1 = std::min(x1, t.TerrainWidth), y1 = std::min(y1, t.TerrainHeight);
  // Nothing left inside the terrain. Past this point the width is at least 1, which sendHeights
  // divides by.
  if (x0 > x1 || y0 > y1) return;
  bounds_.update(t, x0, y0, x1, y1);
  if (ready_) sendHeights(t, x0, y0, x1, y1);
}

void TerrainScene::sendHeights(const TerrainState& t, int x0, int y0, int x1, int y1) {
  const auto width = static_cast<std::size_t>(x1 - x0 + 1);
  // A part 1000 cells wide goes in strips of 65 rows. One wider than kStagingCells would give 0,
  // so at least one row is sent and the buffer grows to hold it.
  const int rows = static_cast<int>(std::max<std::size_t>(kStagingCells / width, 1));
  staging_.resize(width * static_cast<std::size_t>(std::min(rows, y1 - y0 + 1)));
  const std::int64_t sea = t.WaterLevel;
  glBindTexture(GL_TEXTURE_2D, heights_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (int top = y0; top <= y1; top += rows) {
    const int bottom = std::min(top + rows - 1, y1);
    // Read column by column, as settled heights can be had, and written out as rows: each next y
    // lands one width further on.
    for (int x = x0; x <= x1; ++x) {
      std::int32_t* out = staging_.data() + static_cast<std::size_t>(x - x0);
      const auto put = [&](int y, std::int64_t h) {
        // The difference is taken in 64 bits and clamped to what the texture's 32-bit cells hold.
        // Land below the sea stays negative here; the shader lifts it to 0.
        out[static_cast<std::size_t>(y - top) * width] =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(h - sea, INT32_MIN, INT32_MAX));
      };
      if (t.Heights.settled()) {
        const std::int32_t* column = t.Heights.column(x).data();
        for (int y = top; y <= bottom; ++y)
          put(y, column[y]);
      } else {
        for (int y = top; y <= bottom; ++y)
          put(y, t.Heights(x, y));
      }
    }
    // Cells count from 1 in the terrain but from 0 in the texture.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0 - 1, top - 1, static_cast<GLsizei>(width),
                    bottom - top + 1, GL_RED_INTEGER, GL_INT, staging_.data());
  }
}

namespace {

// The level points into the picture's own pixels, so the picture must outlive the upload.
std::vector<ColourLevel> onlyLevel(const MapPicture& picture) {
  return {
      {picture.width(), picture.height(), reinterpret_cast<const std::uint32_t*>(picture.bits())}};
}

}  // namespace

void TerrainScene::setColours(const MapPicture& picture) {
  setColourLevels(onlyLevel(picture));
}

void TerrainScene::updateColours(const MapPicture& picture, int px0, int py0, int px1, int py1) {
  updateColourLevels(onlyLevel(picture), px0, py0, px1, py1);
}

void TerrainScene::setColourLevels(const std::vector<ColourLevel>& levels) {
  if (!ready_ || levels.empty()) return;
  const ColourLevel& base = levels.front();
  const int w = std::max(base.width, 1), h = std::max(base.height, 1);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  // The card's levels halve rounding down; the reduced copies round up, so each gives the
  // card its top left part (at most its last column and row are left out).
  int top = 0;
  for (int k = 0, lw = w, lh = h; k < static_cast<int>(levels.size()); ++k) {
    const ColourLevel& l = levels[static_cast<std::size_t>(k)];
    // A missing or too small copy still gets storage, without contents, since a gap among the
    // levels would make the texture unusable.
    const bool some =
        l.pixels != nullptr && l.width >= lw && l.height >= lh && base.width > 0 && base.height > 0;
    // The row length is the copy's own width. From a base 5 wide, the card's level 1 is 2 wide and
    // a copy rounded up is 3, so one pixel of each row is skipped.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, some ? l.width : 0);
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 some ? l.pixels : nullptr);
    top = k;
    if (lw == 1 && lh == 1) break;
    lw = std::max(lw / 2, 1);
    lh = std::max(lh / 2, 1);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Can be fewer than were given, as the loop ends at 1 x 1. updateColourLevels sends no more than
  // these.
  colourLevels_ = top + 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Ends the chain at the last level sent; otherwise the card would expect levels down to 1 x 1
  // and treat the texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
  // Far away, the reduced copy of the nearest size: its rivers kept, as on the flat map.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  top > 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  coloursSize_ = QSize(base.width, base.height);
}

void TerrainScene::updateColourLevels(const std::vector<ColourLevel>& levels, int px0, int py0,
                                      int px1, int py1) {
  // QRect made from two points includes both, so px1 and py1 are sent too.
  updateColourLevels(levels, std::vector<QRect>{QRect(QPoint(px0, py0), QPoint(px1, py1))});
}

void TerrainScene::updateColourLevels(const std::vector<ColourLevel>& levels,
                                      const std::vector<QRect>& parts) {
  if (!ready_ || levels.empty()) return;
  const ColourLevel& base = levels.front();
  // Storage of another size, or levels the card holds but the caller no longer has, cannot be
  // patched in place.
  if (coloursSize_ != QSize(base.width, base.height) ||
      static_cast<int>(levels.size()) < colourLevels_)
    return setColourLevels(levels);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Sends one rectangle straight out of the whole image: the row length and the skips tell the
  // card where it lies, so nothing is copied first. Both ends are included.
  const auto send = [&](int k, const ColourLevel& l, int x0, int y0, int x1, int y1) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, l.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
    glTexSubImage2D(GL_TEXTURE_2D, k, x0, y0, x1 - x0 + 1, y1 - y0 + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    l.pixels);
  };
  std::vector<QRect> rects;
  for (int k = 0, lw = base.width, lh = base.height; k < colourLevels_; ++k) {
    const ColourLevel& l = levels[static_cast<std::size_t>(k)];
    if (l.pixels != nullptr) {
      // A small level at once; a larger one in the parts' rectangles at its scale, those
      // that meet there joined, since many parts shrink to the same few pixels.
      constexpr int kWhole = 64 * 64;
      if (lw * lh <= kWhole) {
        send(k, l, 0, 0, lw - 1, lh - 1);
      } else {
        rects.clear();
        for (const QRect& r : parts) {
          // Base columns 256 to 511 become 32 to 63 at level 3. The cut to lw - 1 matters because
          // the card's levels round down, so a shifted edge can fall just outside.
          const QRect at(
              QPoint(std::max(r.left() >> k, 0), std::max(r.top() >> k, 0)),
              QPoint(std::min(r.right() >> k, lw - 1), std::min(r.bottom() >> k, lh - 1)));
          if (at.isValid()) rects.push_back(at);
        }
        // Rectangles of one row must be neighbours in the list, from left to right, for the
        // joining below.
        std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
          return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
        });
        for (std::size_t i = 0; i < rects.size();) {
          QRect joined = rects[i];
          std::size_t j = i + 1;
          // Joined only with the same top and bottom, and when touching or overlapping, so the
          // result covers no pixel that was not asked for. Repeated rectangles merge here as well.
          while (j < rects.size() && rects[j].top() == joined.top() &&
                 rects[j].bottom() == joined.bottom() && rects[j].left() <= joined.right() + 1)
            joined.setRight(std::max(joined.right(), rects[j++].right()));
          send(k, l, joined.left(), joined.top(), joined.right(), joined.bottom());
          i = j;
        }
      }
    }
    lw = std::max(lw / 2, 1);
    lh = std::max(lh / 2, 1);
  }
  // These settings belong to the context and not to the texture. sendHeights does not set the
  // skips, so values left here would shift its rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void TerrainScene::updateTiles(const TerrainState* t, const std::vector<ColourLevel>* colours,
                               std::vector<QPoint> tiles) {
  constexpr int kTile = DirtyTiles::kTile;
  // By row, then by column, so that neighbours in a row form runs. The list is the method's own
  // copy and may be reordered.
  std::sort(tiles.begin(), tiles.end(),
            [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  std::vector<QRect> runs;
  for (std::size_t i = 0; i < tiles.size();) {
    std::size_t j = i + 1;
    // Tiles 3, 4 and 5 of one row become a single upload. A tile listed twice ends the run and is
    // sent again.
    while (j < tiles.size() && tiles[j].y() == tiles[i].y() && tiles[j].x() == tiles[j - 1].x() + 1)
      ++j;
    const int tx0 = tiles[i].x(), tx1 = tiles[j - 1].x(), ty = tiles[i].y();
    // Heights count cells from 1, colours count pixels from 0, hence the + 1 here and the - 1
    // below. Runs may reach past the edge; both update methods cut them.
    if (t != nullptr)
      updateHeights(*t, tx0 * kTile + 1, ty * kTile + 1, (tx1 + 1) * kTile, (ty + 1) * kTile);
    runs.emplace_back(QPoint(tx0 * kTile, ty * kTile),
                      QPoint((tx1 + 1) * kTile - 1, (ty + 1) * kTile - 1));
    i = j;
  }
  // Sent together after the loop, so that runs which shrink to the same pixels in the reduced
  // copies can be joined.
  if (colours != nullptr && !runs.empty()) updateColourLevels(*colours, runs);
}

void TerrainScene::draw(const OrbitCamera& camera, QSize viewport, const SurfaceLook& look) {
  if (!ready_) return;
  glViewport(0, 0, viewport.width(), viewport.height());
  glClearColor(0.86f, 0.90f, 0.94f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The view is already cleared, so with nothing loaded the plain background shows.
  if (heightsSize_.isEmpty() || coloursSize_.isEmpty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The skirts' triangles do not all turn the same way, so culling would drop some of them.
  glDisable(GL_CULL_FACE);
  tiles_ = SelectTiles(camera, viewport, bounds_, look.exaggeration, kPixelsPerQuad, kMaxTiles);
  if (tiles_.empty()) return;
  const float w = static_cast<float>(heightsSize_.width()),
              h = static_cast<float>(heightsSize_.height());
  // Must match the depth in SelectTiles, which chose the tiles by the same projection.
  const float depth =
      std::hypot(w, h, (bounds_.highest(bounds_.levels() - 1, 0, 0) + 1) * look.exaggeration);
  program_->bind();
  program_->setUniformValue("viewProjection", camera.projection(viewport, depth) * camera.view());
  // The shader's size is an ivec2; setUniformValue would send a QSize as floats.
  glUniform2i(program_->uniformLocation("size"), heightsSize_.width(), heightsSize_.height());
  program_->setUniformValue("exaggeration", look.exaggeration);
  const float a = qDegreesToRadians(look.lightAzimuth), e = qDegreesToRadians(look.lightElevation);
  // The camera's convention for angles: azimuth 0 lights the terrain from beyond its bottom edge.
  // The result has unit length, as the shader expects.
  program_->setUniformValue(
      "light", QVector3D(std::cos(e) * std::sin(a), -std::cos(e) * std::cos(a), std::sin(e)));
  // Texture units, which must agree with the two glActiveTexture calls below.
  program_->setUniformValue("heights", 0);
  program_->setUniformValue("colours", 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, heights_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Filled anew for each picture, since the tiles change with the camera. The vertex array already
  // points its tile attribute at this buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tiles_.size() * sizeof(LodTile)),
               tiles_.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(tiles_.size()));
  glBindVertexArray(0);
  // Back to unit 0, the default, so that later texture calls do not land on unit 1.
  glActiveTexture(GL_TEXTURE0);
  program_->release();
}

// Main memory only, without the textures and buffers on the card. Capacity is counted, as the
// vectors keep their room between calls.
std::size_t TerrainScene::memoryBytes() const {
  return bounds_.memoryBytes() + tiles_.capacity() * sizeof(LodTile) +
         staging_.capacity() * sizeof(std::int32_t);
}

}  // namespace korvalen
