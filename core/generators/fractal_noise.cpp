#include "core/generators/fractal_noise.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "core/terrain/shading.h"

namespace korvalen {

namespace {

using i64 = std::int64_t;

// Fractions within a lattice cell, and fade weights, in units of 2^-15.
constexpr int kFraction = 15;
constexpr int kOne = 1 << kFraction;
// Gradients have length 2^13.
constexpr int kGradientShift = 13;
// The finest octave's period is 8 cells: finer ones would mostly add noise of single
// cells, and each costs as much as a coarse one.
constexpr int kFinestShift = 3;
// The amplitude of the coarsest octave. Each octave's value stays within +-(scale + 4)
// and its constants within +-3 * scale, so 16 bits hold them and the sum of octaves.
constexpr int kScale = 10922;
static_assert(3 * kScale <= std::numeric_limits<std::int16_t>::max());
static_assert(FractalNoise::kBound <= std::numeric_limits<std::int16_t>::max());
// Lattice offsets lie within [kSampleStep, kOffsetMask + kSampleStep], so that lattice
// coordinates never leave 32 bits and those of points up to kSampleStep cells before the
// terrain are not negative.
constexpr std::uint32_t kOffsetMask = (1u << 20) - 1;
// Octaves of this period and more are sampled on the finest octave's lattice points,
// kSampleStep cells apart, rather than evaluated at every cell.
constexpr int kSampledShift = 6;
constexpr int kSampleStep = 1 << kFinestShift;

// The finaliser of splitmix64: every bit of the input reaches every bit of the output.
constexpr std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9u;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBu;
  h ^= h >> 31;
  return h;
}

// 16 directions evenly spaced around the circle.
constexpr std::int16_t kDirectionX[16] = {8192,  7568,  5793,  3135,  0, -3135, -5793, -7568,
                                          -8192, -7568, -5793, -3135, 0, 3135,  5793,  7568};
constexpr std::int16_t kDirectionY[16] = {0, 3135,  5793,  7568,  8192,  7568,  5793,  3135,
                                          0, -3135, -5793, -7568, -8192, -7568, -5793, -3135};

// 6t^5 - 15t^4 + 10t^3 for 0 <= t < 1; below 1 like t. The shifts of negative products
// floor, as C++20 defines them.
std::int16_t fade(int t) {
  const i64 t2 = i64{t} * t >> kFraction;
  const i64 t3 = t2 * t >> kFraction;
  const i64 inner = (i64{t} * (6 * i64{t} - 15 * kOne) >> kFraction) + 10 * kOne;
  return static_cast<std::int16_t>(std::min<i64>(t3 * inner >> kFraction, kOne - 1));
}

// One column's place within a lattice cell: the weights of the left and right gradients'
// x components, and the fade that blends the y components.
struct ColumnWeights {
  int left, right, fade;
};

ColumnWeights columnWeights(int fx, int u) {
  return {(kOne - u) * fx >> kFraction, u * (fx - kOne) >> kFraction, u};
}

// Along a lattice row, Perlin's blend of its two lattice points is a + b * fy at the
// fraction fy below the row; a and b in units of 2^-13, within +-2^13.
std::int32_t edgeA(ColumnWeights w, int leftX, int rightX) {
  return (w.left * leftX + w.right * rightX) >> kFraction;
}
std::int32_t edgeB(ColumnWeights w, int leftY, int rightY) {
  return leftY + (w.fade * (rightY - leftY) >> kFraction);
}

// Between the rows of lattice rows j and j + 1 with edges (a, b) and (a', b'), the
// octave's value at fraction t, fade f, is
//   a + b * t + c * f + d * f * t,  c = a' - a - b',  d = b' - b,
// that is Perlin's blend of the four corners; here scaled to the octave's amplitude.
// Each term is within +-3 * kScale, and so is each term of the finest octave with the
// sampled ones added (see withSampled).
struct Span {
  std::int32_t a, b, c, d;
};

Span span(std::int32_t a, std::int32_t b, std::int32_t a1, std::int32_t b1, int scale) {
  return {a * scale >> (kGradientShift + 1), b * scale >> kGradientShift,
          (a1 - a - b1) * scale >> kGradientShift, (b1 - b) * scale >> kGradientShift};
}

// The sampled octaves, s0 at the finest octave's lattice row and s1 at the next, added to
// its span: s0 + (s1 - s0) * k / 8 at the row's place k. With t = k / 8 in units of
// 2^-15, the product b * t >> 16 below is b * k / 16, so the slope enters b twice.
// The sampled octaves change by less than kScale / 64 a cell (a period of P cells and an
// amplitude of s: a slope below s / P, and s / P halves with each finer octave), so b
// stays within 16-bit range.
Span withSampled(Span s, std::int32_t s0, std::int32_t s1) {
  return {s.a + s0, s.b + 2 * (s1 - s0), s.c, s.d};
}

// The products keep their high halves: (b * t) >> 16 is b * t / 2 in the fraction's units.
template <class S>
int value(S s, int t, int f, int ft) {
  return s.a + (s.b * t >> 16) + (s.c * f >> 16) + (s.d * ft >> 16);
}

// Rows of the column buffer before its first row and after its last, so that every
// lattice cell of an octave evaluated at every cell fits whole.
constexpr int kPad = 1 << (kSampledShift - 1);

// Sets (kAdd: adds) the spans of an octave to whole lattice cells of a column. The
// products are 16-bit ones keeping their high halves; with the period known, each
// eight rows are one SSE2 register's work with the fractions' registers the same in
// every lattice cell.
template <int kPeriod, bool kAdd>
void putSpans(const std::int16_t* __restrict a, const std::int16_t* __restrict b,
              const std::int16_t* __restrict c, const std::int16_t* __restrict d, std::size_t spans,
              const std::int16_t* __restrict t, const std::int16_t* __restrict f,
              const std::int16_t* __restrict ft, std::int16_t* __restrict out) {
  for (std::size_t q = 0; q < spans; ++q, out += kPeriod) {
    const int sa = a[q], sb = b[q], sc = c[q], sd = d[q];
    for (int k = 0; k < kPeriod; ++k) {
      const int v = sa + (sb * t[k] >> 16) + (sc * f[k] >> 16) + (sd * ft[k] >> 16);
      out[k] = static_cast<std::int16_t>((kAdd ? out[k] : 0) + v);
    }
  }
}

// a + (b - a) * k / 8, floored: the interpolation between sample points.
std::int32_t between(std::int32_t a, std::int32_t b, std::uint32_t k) {
  return a + ((b - a) * static_cast<std::int32_t>(k) >> kFinestShift);
}

}  // namespace

FractalNoise::FractalNoise(std::uint32_t seed, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  const auto half =
      static_cast<unsigned>(std::max(std::max(width_, height_) / 2, 1 << kFinestShift));
  const int coarsest = static_cast<int>(std::bit_width(half)) - 1;
  for (int shift = coarsest; shift >= kFinestShift; --shift) {
    const auto index = static_cast<int>(octaves_.size());
    Octave o;
    o.shift = shift;
    o.scale = kScale >> index;
    o.key =
        mix((std::uint64_t{seed} << 8 | static_cast<std::uint64_t>(index)) ^ 0x6A09E667F3BCC909u);
    const std::uint64_t offsets = mix(o.key);
    o.offsetX = (static_cast<std::uint32_t>(offsets) & kOffsetMask) + kSampleStep;
    o.offsetY = (static_cast<std::uint32_t>(offsets >> 32) & kOffsetMask) + kSampleStep;
    // A sampled octave is needed up to a sample step beyond the terrain's rows.
    const bool sampled = shift >= kSampledShift;
    if (sampled) ++sampled_;
    const int margin = sampled ? kSampleStep : 0;
    const auto offsetY = static_cast<int>(o.offsetY);
    o.firstRow = (offsetY - margin) >> shift;
    o.lastRow = (height_ - 1 + margin + offsetY) >> shift;
    for (int k = 0; k < 1 << shift; ++k) {
      const int t = k << (kFraction - shift);
      const std::int16_t f = fade(t);
      o.t.push_back(static_cast<std::int16_t>(t));
      o.fade.push_back(f);
      o.fadeT.push_back(static_cast<std::int16_t>(f * t >> kFraction));
    }
    octaves_.push_back(std::move(o));
  }
  sample();
  bound();
}

std::uint32_t FractalNoise::direction(const Octave& o, std::uint32_t i, std::uint32_t j) const {
  return static_cast<std::uint32_t>(mix(o.key ^ (std::uint64_t{i} << 32 | j)) >> 60);
}

void FractalNoise::cacheGradients(Octave& o, std::uint32_t i) {
  const auto rows = static_cast<std::size_t>(o.lastRow - o.firstRow + 2);
  const auto fill = [&](std::vector<std::int16_t>& xs, std::vector<std::int16_t>& ys,
                        std::uint32_t column) {
    xs.resize(rows);
    ys.resize(rows);
    for (std::size_t q = 0; q < rows; ++q) {
      const std::uint32_t d =
          direction(o, column, static_cast<std::uint32_t>(o.firstRow + static_cast<int>(q)));
      xs[q] = kDirectionX[d];
      ys[q] = kDirectionY[d];
    }
  };
  // Going right, the right lattice column becomes the left one.
  if (o.cachedColumn >= 0 && i == o.cachedColumn + 1) {
    std::swap(o.leftX, o.rightX);
    std::swap(o.leftY, o.rightY);
  } else {
    fill(o.leftX, o.leftY, i);
  }
  fill(o.rightX, o.rightY, i + 1);
  o.cachedColumn = i;
}

void FractalNoise::edges(Octave& o, std::uint32_t px) {
  const std::uint32_t i = px >> o.shift;
  if (o.cachedColumn != i) cacheGradients(o, i);
  const auto kx = static_cast<std::size_t>(px & ((1u << o.shift) - 1));
  const ColumnWeights w = columnWeights(o.t[kx], o.fade[kx]);
  const std::size_t rows = o.leftX.size();
  edgeA_.resize(rows);
  edgeB_.resize(rows);
  // The weights fit 16 bits (the right one and the fade below 2^15, the left one at most
  // a gradient component), so the products below are 16-bit ones that vectorise.
  const auto left = static_cast<std::int16_t>(w.left);
  const auto right = static_cast<std::int16_t>(w.right);
  const auto fade = static_cast<std::int16_t>(w.fade);
  const std::int16_t* __restrict lx = o.leftX.data();
  const std::int16_t* __restrict rx = o.rightX.data();
  const std::int16_t* __restrict ly = o.leftY.data();
  const std::int16_t* __restrict ry = o.rightY.data();
  std::int32_t* __restrict a = edgeA_.data();
  std::int32_t* __restrict b = edgeB_.data();
  for (std::size_t q = 0; q < rows; ++q) {
    a[q] = edgeA({left, right, fade}, lx[q], rx[q]);
    b[q] = ly[q] + (fade * static_cast<std::int16_t>(ry[q] - ly[q]) >> kFraction);
  }
}

namespace {

// One octave's span at (px, py) in its own coordinates, from the four gradients around.
template <class Direction>
Span spanAround(int shift, int scale, std::uint32_t px, std::uint32_t py, std::int16_t tx,
                std::int16_t fadeX, Direction direction) {
  const std::uint32_t i = px >> shift;
  const std::uint32_t j = py >> shift;
  const ColumnWeights w = columnWeights(tx, fadeX);
  const std::uint32_t d00 = direction(i, j), d10 = direction(i + 1, j);
  const std::uint32_t d01 = direction(i, j + 1), d11 = direction(i + 1, j + 1);
  return span(edgeA(w, kDirectionX[d00], kDirectionX[d10]),
              edgeB(w, kDirectionY[d00], kDirectionY[d10]),
              edgeA(w, kDirectionX[d01], kDirectionX[d11]),
              edgeB(w, kDirectionY[d01], kDirectionY[d11]), scale);
}

}  // namespace

int FractalNoise::octaveAt(const Octave& o, std::uint32_t px, std::uint32_t py) const {
  const std::uint32_t mask = (1u << o.shift) - 1;
  const Span s = spanAround(o.shift, o.scale, px, py, o.t[px & mask], o.fade[px & mask],
                            [&](std::uint32_t i, std::uint32_t j) { return direction(o, i, j); });
  return value(s, o.t[py & mask], o.fade[py & mask], o.fadeT[py & mask]);
}

int FractalNoise::sampledAt(std::uint32_t i, std::uint32_t j) const {
  const Octave& fine = octaves_.back();
  // Cell coordinates from 0, at least -kSampleStep: each offset added takes them back up.
  const std::uint32_t cx = (i << kFinestShift) - fine.offsetX;
  const std::uint32_t cy = (j << kFinestShift) - fine.offsetY;
  int sum = 0;
  for (int n = 0; n < sampled_; ++n) {
    const Octave& o = octaves_[static_cast<std::size_t>(n)];
    sum += octaveAt(o, cx + o.offsetX, cy + o.offsetY);
  }
  return sum;
}

std::int16_t FractalNoise::at(int x, int y) const {
  const auto cx = static_cast<std::uint32_t>(x - 1);
  const auto cy = static_cast<std::uint32_t>(y - 1);
  int sum = 0;
  for (std::size_t n = static_cast<std::size_t>(sampled_); n + 1 < octaves_.size(); ++n)
    sum += octaveAt(octaves_[n], cx + octaves_[n].offsetX, cy + octaves_[n].offsetY);
  const Octave& fine = octaves_.back();
  const std::uint32_t px = cx + fine.offsetX;
  const std::uint32_t py = cy + fine.offsetY;
  const std::uint32_t mask = kSampleStep - 1;
  Span s = spanAround(fine.shift, fine.scale, px, py, fine.t[px & mask], fine.fade[px & mask],
                      [&](std::uint32_t i, std::uint32_t j) { return direction(fine, i, j); });
  if (sampled_ > 0) {
    const std::uint32_t i = px >> kFinestShift;
    const std::uint32_t j = py >> kFinestShift;
    s = withSampled(s, between(sampledAt(i, j), sampledAt(i + 1, j), px & mask),
                    between(sampledAt(i, j + 1), sampledAt(i + 1, j + 1), px & mask));
  }
  sum += value(s, fine.t[py & mask], fine.fade[py & mask], fine.fadeT[py & mask]);
  return static_cast<std::int16_t>(sum);
}

void FractalNoise::sampleColumn(std::uint32_t i, std::int32_t* out) {
  const Octave& fine = octaves_.back();
  std::fill(out, out + sampleRows_, 0);
  const std::uint32_t cx = (i << kFinestShift) - fine.offsetX;
  const std::uint32_t cy =
      (static_cast<std::uint32_t>(fine.firstRow) << kFinestShift) - fine.offsetY;
  for (int n = 0; n < sampled_; ++n) {
    Octave& o = octaves_[static_cast<std::size_t>(n)];
    edges(o, cx + o.offsetX);
    const std::uint32_t mask = (1u << o.shift) - 1;
    int spanRow = -1;
    Span s{};
    for (std::size_t r = 0; r < sampleRows_; ++r) {
      const std::uint32_t py = cy + (static_cast<std::uint32_t>(r) << kFinestShift) + o.offsetY;
      const auto q = static_cast<std::size_t>(static_cast<int>(py >> o.shift) - o.firstRow);
      if (static_cast<int>(q) != spanRow) {
        s = span(edgeA_[q], edgeB_[q], edgeA_[q + 1], edgeB_[q + 1], o.scale);
        spanRow = static_cast<int>(q);
      }
      out[r] += value(s, o.t[py & mask], o.fade[py & mask], o.fadeT[py & mask]);
    }
  }
}

int FractalNoise::exactBound() const {
  // Gradient noise with unit gradients stays within +-sqrt(2) / 2 of the lattice's unit;
  // an octave is half its amplitude times that, and its roundings add a few units.
  int bound = 0;
  for (std::size_t n = static_cast<std::size_t>(sampled_); n < octaves_.size(); ++n)
    bound += static_cast<int>((i64{octaves_[n].scale} * 35356 + 99999) / 100000) + 8;
  return bound;
}

void FractalNoise::sample() {
  const Octave& fine = octaves_.back();
  sampleRows_ = static_cast<std::size_t>(fine.lastRow - fine.firstRow + 2);
  firstSample_ = fine.offsetX >> kFinestShift;
  if (sampled_ == 0) return;
  const std::uint32_t last =
      (static_cast<std::uint32_t>(width_ - 1) + fine.offsetX) >> kFinestShift;
  const std::size_t columns = last - firstSample_ + 2;
  samples_.resize(columns * sampleRows_);
  for (std::size_t c = 0; c < columns; ++c)
    sampleColumn(firstSample_ + static_cast<std::uint32_t>(c), &samples_[c * sampleRows_]);
}

void FractalNoise::bound() {
  // The terrain's columns by lattice column of the finest octave, from firstSample_.
  const std::uint32_t offsetX = octaves_.back().offsetX;
  const auto firstColumn = [&](std::size_t c) {
    const auto px = static_cast<std::int64_t>((firstSample_ + c) << kFinestShift);
    return static_cast<int>(std::max<std::int64_t>(px - offsetX + 1, 1));
  };
  const std::size_t cells =
      ((static_cast<std::uint32_t>(width_ - 1) + offsetX) >> kFinestShift) - firstSample_ + 1;
  lowest_ = std::numeric_limits<int>::max();
  highest_ = std::numeric_limits<int>::min();
  std::vector<bool> made(cells, false);
  const auto make = [&](std::size_t c) {
    if (made[c]) return;
    made[c] = true;
    const int end = c + 1 < cells ? firstColumn(c + 1) : width_ + 1;
    for (int x = firstColumn(c); x < end; ++x) {
      const std::int16_t* values = column(x);
      const auto [low, high] = std::minmax_element(values, values + height_);
      lowest_ = std::min<int>(lowest_, *low);
      highest_ = std::max<int>(highest_, *high);
    }
  };
  if (sampled_ == 0) {
    for (std::size_t c = 0; c < cells; ++c)
      make(c);
    return;
  }
  // Between two sample columns the sampled octaves stay within their samples there,
  // and the octaves evaluated at every cell within exactBound() (and a unit, as the
  // folding floors): no lowest or highest value can lie where that interval does not
  // reach beyond the lowest and highest values already found. The columns where it
  // does are made, highest and lowest reaches first, until none is left.
  const int reach = exactBound() + 1;
  std::vector<int> low(cells), high(cells);
  for (std::size_t c = 0; c < cells; ++c) {
    const auto [l, h] =
        std::minmax_element(samples_.begin() + static_cast<std::ptrdiff_t>(c * sampleRows_),
                            samples_.begin() + static_cast<std::ptrdiff_t>((c + 2) * sampleRows_));
    low[c] = *l - reach;
    high[c] = *h + reach;
  }
  std::vector<std::size_t> order(cells);
  for (std::size_t c = 0; c < cells; ++c)
    order[c] = c;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return high[a] > high[b]; });
  for (const std::size_t c : order) {
    if (high[c] < highest_) break;
    make(c);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return low[a] < low[b]; });
  for (const std::size_t c : order) {
    if (low[c] > lowest_) break;
    make(c);
  }
}

void FractalNoise::putOctave(Octave& o, std::uint32_t px, bool finest) {
  edges(o, px);
  const std::size_t spans = edgeA_.size() - 1;
  a_.resize(spans);
  b_.resize(spans);
  c_.resize(spans);
  d_.resize(spans);
  const std::int32_t* __restrict ea = edgeA_.data();
  const std::int32_t* __restrict eb = edgeB_.data();
  for (std::size_t q = 0; q < spans; ++q) {
    Span s = span(ea[q], eb[q], ea[q + 1], eb[q + 1], o.scale);
    a_[q] = static_cast<std::int16_t>(s.a);
    b_[q] = static_cast<std::int16_t>(s.b);
    c_[q] = static_cast<std::int16_t>(s.c);
    d_[q] = static_cast<std::int16_t>(s.d);
  }
  if (finest && sampled_ > 0) {
    // The sampled octaves, between the sample columns either side of this one.
    const std::size_t rows = sampleRows_;
    const std::int32_t* left =
        &samples_[static_cast<std::size_t>((px >> kFinestShift) - firstSample_) * rows];
    const std::int32_t* right = left + rows;
    const std::uint32_t kx = px & (kSampleStep - 1);
    here_.resize(rows);
    for (std::size_t q = 0; q < rows; ++q)
      here_[q] = between(left[q], right[q], kx);
    for (std::size_t q = 0; q < spans; ++q) {
      const Span s = withSampled(Span{a_[q], b_[q], 0, 0}, here_[q], here_[q + 1]);
      a_[q] = static_cast<std::int16_t>(s.a);
      b_[q] = static_cast<std::int16_t>(s.b);
    }
  }
  const int first = (o.firstRow << o.shift) - static_cast<int>(o.offsetY);
  std::int16_t* out = buffer_.data() + kPad + first;
  const auto put = [&]<int kPeriod>() {
    if (finest)
      putSpans<kPeriod, false>(a_.data(), b_.data(), c_.data(), d_.data(), spans, o.t.data(),
                               o.fade.data(), o.fadeT.data(), out);
    else
      putSpans<kPeriod, true>(a_.data(), b_.data(), c_.data(), d_.data(), spans, o.t.data(),
                              o.fade.data(), o.fadeT.data(), out);
  };
  static_assert(kSampledShift - kFinestShift == 3, "an evaluated period missing below");
  switch (o.shift) {
    case kFinestShift:
      put.template operator()<1 << kFinestShift>();
      break;
    case kFinestShift + 1:
      put.template operator()<2 << kFinestShift>();
      break;
    default:
      put.template operator()<4 << kFinestShift>();
      break;
  }
}

const std::int16_t* FractalNoise::column(int x) {
  const auto cx = static_cast<std::uint32_t>(x - 1);
  buffer_.resize(static_cast<std::size_t>(height_) + 3 * kPad);
  // The finest octave, the sampled ones folded in, sets every row; the others add.
  for (std::size_t n = octaves_.size(); n-- > static_cast<std::size_t>(sampled_);)
    putOctave(octaves_[n], cx + octaves_[n].offsetX, n + 1 == octaves_.size());
  return buffer_.data() + kPad;
}

}  // namespace korvalen
