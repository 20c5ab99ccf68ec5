#pragma once

#include <cstdint>
#include <vector>

#include <cstddef>

namespace korvalen {

// Fractal noise: fractional Brownian motion of Perlin's gradient noise (improved noise,
// with the quintic fade 6t^5 - 15t^4 + 10t^3), octaves of halving period and halving
// amplitude. Every step is integer arithmetic in fixed point, so the same seed and size
// give the same values bit for bit whatever the compiler makes of it: there is no
// floating-point rounding, no contraction into fused multiply-adds and no library
// function whose last bit could differ between machines. The products are 16-bit ones
// keeping their high half, which vectorise eight to an SSE2 register.
//
// The coarsest period is the largest power of two not above half the larger side (at
// least 8), so that a terrain holds two to four of its hills across; the finest is 8
// cells. Each octave's lattice is shifted by an offset drawn from the seed, so that the
// lattice points of the octaves, where gradient noise is 0, do not line up.
//
// The octaves of 8, 16 and 32 cells are evaluated at every cell. Those of 64 cells and
// more are smooth enough to be evaluated only at the points of the finest octave's
// lattice, every 8 cells across and down, and interpolated bilinearly between them. The
// error of that falls with the square of the points a period: under a tenth of the
// 64-cell octave's amplitude, a fiftieth of the 128-cell one's, about 1 % of the relief
// on the smallest terrains and less on larger ones. It costs a cell nothing, being
// folded into the finest octave's terms.
class FractalNoise {
 public:
  FractalNoise(std::uint32_t seed, int width, int height);

  // The value at cell (x, y), 1 <= x <= width, 1 <= y <= height: the defining
  // evaluation, one cell at a time. Within +-kBound.
  std::int16_t at(int x, int y) const;

  // The values of rows 1..height of column x, equal to at(x, y) for every row, valid
  // until the next call; fast when called for columns in increasing order.
  const std::int16_t* column(int x);

  static constexpr int kBound = 2 * 10922 + 64;

  // The lowest and highest values of the terrain, found at construction by making the
  // columns that could hold them.
  int lowest() const { return lowest_; }
  int highest() const { return highest_; }

  int octaves() const { return static_cast<int>(octaves_.size()); }
  // The period of the coarsest octave, in cells.
  int basePeriod() const { return octaves_.empty() ? 0 : 1 << octaves_.front().shift; }

 private:
  struct Octave {
    int shift = 0;  // the period is 1 << shift cells
    int scale = 0;  // the amplitude
    std::uint64_t key = 0;
    std::uint32_t offsetX = 0, offsetY = 0;
    int firstRow = 0, lastRow = 0;  // the lattice rows that the rows evaluated reach
    // By the cell's place k within a lattice cell: the fraction k / period, its fade
    // and their product, all in units of 2^-15.
    std::vector<std::int16_t> t, fade, fadeT;
    // The gradients of the lattice columns left and right of the last column made,
    // by lattice row from firstRow.
    std::int64_t cachedColumn = -1;
    std::vector<std::int16_t> leftX, leftY, rightX, rightY;
  };

  std::uint32_t direction(const Octave& o, std::uint32_t i, std::uint32_t j) const;
  void cacheGradients(Octave& o, std::uint32_t i);
  // The octave's lattice rows by row, for the column at px in its coordinates.
  void edges(Octave& o, std::uint32_t px);
  // One octave at (px, py) in its own coordinates, offset included.
  int octaveAt(const Octave& o, std::uint32_t px, std::uint32_t py) const;
  // The sampled octaves at lattice point (i, j) of the finest octave.
  int sampledAt(std::uint32_t i, std::uint32_t j) const;
  // The sampled octaves down lattice column i of the finest octave, by its lattice row
  // from its firstRow.
  void sampleColumn(std::uint32_t i, std::int32_t* out);
  // Bounds of the octaves not sampled.
  int exactBound() const;
  // The sampled octaves at every lattice point of the finest octave that the terrain
  // reaches.
  void sample();
  // lowest_ and highest_.
  void bound();
  // The octave's lattice cells down the column at px in its coordinates, set into
  // buffer_ for the finest octave, with the sampled ones folded in, added for the others.
  void putOctave(Octave& o, std::uint32_t px, bool finest);

  int width_;
  int height_;
  std::vector<Octave> octaves_;  // coarsest first
  int sampled_ = 0;              // the first sampled_ octaves are the sampled ones
  int lowest_ = 0, highest_ = 0;
  // The sampled octaves by lattice column of the finest octave from firstSample_, and
  // down each by its lattice row.
  std::uint32_t firstSample_ = 0;
  std::size_t sampleRows_ = 0;
  std::vector<std::int32_t> samples_;
  // Per lattice row of one octave and column: the noise along the row; for the finest
  // octave, the terms of its span.
  std::vector<std::int32_t> edgeA_, edgeB_, here_;
  std::vector<std::int16_t> a_, b_, c_, d_;
  // One column, with room for whole lattice cells either side.
  std::vector<std::int16_t> buffer_;
};

}  // namespace korvalen
