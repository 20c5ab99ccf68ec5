#pragma once

namespace korvalen {

// The ticks of a chart axis that starts at 0: a tick at every multiple of `step` up to
// `top`, `count` ticks with both ends. The step is 1, 2 or 5 times a power of ten, never
// below 1, so every tick is a whole number.
struct AxisTicks {
  double top;
  double step;
  int count;
};

// At most this many intervals between ticks, so the labels never crowd.
inline constexpr int kMaxTickIntervals = 10;

// The finest round ticks whose top covers `maxValue` within `maxIntervals` intervals
// (1 to kMaxTickIntervals); the top is at least 1, so an empty chart still has an axis.
// A negative or non-finite maximum counts as 0.
AxisTicks RoundTicks(double maxValue, int maxIntervals = kMaxTickIntervals);

// How many intervals (1 to kMaxTickIntervals) an axis `length` pixels long holds when
// each label takes `room` pixels, given the number it has now: fewer as soon as the
// labels would crowd, more only with half a label to spare, so that the small shift of
// the plot that the new labels cause cannot send it back. An axis not laid out yet
// (length 0) holds the most.
int IntervalsThatFit(double length, double room, int current);

}  // namespace korvalen
