#pragma once

#include <algorithm>
#include <optional>

#include "core/history/change_recorder.h"

namespace korvalen {

// The cells an operation is about to change, as the smallest rectangle that holds them,
// taken by whoever shows them; every change goes on to the recorder behind it (the undo
// history) as it came.
class TouchedRegion : public ChangeRecorder {
 public:
  struct Rect {
    int left, top, right, bottom;  // cells, both ends included
  };

  explicit TouchedRegion(ChangeRecorder& next) : next_(next) {}

  // The cells touched since the last take, or none; `all` when the whole grid changed.
  std::optional<Rect> take(int width, int height) {
    std::optional<Rect> region;
    if (all_) {
      region = Rect{1, 1, width, height};
    } else {
      // Row 0 is not shown; a grid replaced since may be smaller.
      const Rect r{std::max(left_, 1), std::max(top_, 1), std::min(right_, width),
                   std::min(bottom_, height)};
      if (r.left <= r.right && r.top <= r.bottom) region = r;
    }
    left_ = kNone;
    right_ = -kNone;
    top_ = kNone;
    bottom_ = -kNone;
    all_ = false;
    return region;
  }
  // The whole grid changed without a cell's being told (a step undone or redone).
  void touchAll() { all_ = true; }

  bool recording() const override { return next_.recording(); }
  void touch(int x, int y) override {
    grow(x, y);
    next_.touch(x, y);
  }
  void touchPath(int x, int y) override {
    grow(x, y);
    next_.touchPath(x, y);
  }
  void raised(std::int64_t amount) override {
    all_ = true;
    next_.raised(amount);
  }
  void recycle(TerrainBuffers& into, std::size_t bytes) override { next_.recycle(into, bytes); }
  void keep(TerrainBuffers&& replaced) override { next_.keep(std::move(replaced)); }
  void clearingChart() override { next_.clearingChart(); }

 private:
  static constexpr int kNone = 1 << 30;

  void grow(int x, int y) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }

  ChangeRecorder& next_;
  int left_ = kNone;
  int right_ = -kNone;
  int top_ = kNone;
  int bottom_ = -kNone;
  bool all_ = false;
};

}  // namespace korvalen
