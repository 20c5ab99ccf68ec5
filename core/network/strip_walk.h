#pragma once

// Walking a drainage tree downstream on several threads at once. The cells are cut into
// strips of consecutive numbers; a thread takes a strip at a time and follows water only
// while it stays in the strip, so that no two threads ever visit one cell. Water may leave
// a strip only for a cell of the next strip's edge band (a kind of tree says how wide:
// a terrain's neighbours are one column apart), and those cells alone are written by
// atomic operations. Chains that leave their strip are finished afterwards, on one
// thread: they are a river's trunk below where it first crossed, few cells of the many.
#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace korvalen::detail {

// The cells [begin, end) of one strip, and the band at each end where water from another
// strip may arrive.
struct Strip {
  std::size_t begin = 0, end = 0, edge = 0;
  bool inside(std::size_t c) const { return c >= begin && c < end; }
  bool shared(std::size_t c) const { return c < begin + edge || c + edge >= end; }
};

// A tree's cells cut into strips of whole units (a terrain's columns; a tree of any other
// kind is one unit, and so one strip).
struct Strips {
  std::size_t cells = 0, unit = 1, perStrip = 1;  // perStrip: cells a strip

  template <class Tree>
  static Strips of(const Tree& tree, std::size_t unitsPerStrip) {
    Strips s;
    s.cells = tree.size();
    s.unit = std::max<std::size_t>(tree.stripUnit(), 1);
    s.perStrip = s.unit * std::max<std::size_t>(unitsPerStrip, 1);
    return s;
  }
  // As many strips as `parts`, or fewer of at least one unit each.
  template <class Tree>
  static Strips into(const Tree& tree, std::size_t parts) {
    const std::size_t unit = std::max<std::size_t>(tree.stripUnit(), 1);
    const std::size_t units = (tree.size() + unit - 1) / unit;
    parts = std::max<std::size_t>(parts, 1);
    return of(tree, (units + parts - 1) / parts);
  }
  std::size_t count() const { return std::max<std::size_t>((cells + perStrip - 1) / perStrip, 1); }
  // A strip alone has no neighbours to share its edges with.
  Strip at(std::size_t s) const {
    return {s * perStrip, std::min(cells, (s + 1) * perStrip), count() > 1 ? unit : 0};
  }
};

// Runs each phase over every strip, `work(strip, worker)`, a phase at a time: a phase
// starts when every strip of the one before is done. On one thread where there is one
// strip or one thread.
template <class... Phases>
void RunPhases(std::size_t strips, unsigned threads, Phases... phases) {
  const unsigned workers =
      static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(strips, 1)));
  if (workers == 1) {
    const auto all = [&](auto& phase) {
      for (std::size_t s = 0; s < strips; ++s)
        phase(s, 0u);
    };
    (all(phases), ...);
    return;
  }
  constexpr std::size_t kPhases = sizeof...(Phases);
  std::array<std::atomic<std::size_t>, kPhases> next{};
  std::barrier sync(static_cast<std::ptrdiff_t>(workers));
  const auto run = [&](unsigned worker) {
    std::size_t index = 0;
    const auto one = [&](auto& phase) {
      for (std::size_t s; (s = next[index].fetch_add(1, std::memory_order_relaxed)) < strips;)
        phase(s, worker);
      ++index;
      sync.arrive_and_wait();
    };
    (one(phases), ...);
  };
  std::vector<std::jthread> team;
  unsigned started = 1;
  try {
    for (; started < workers; ++started)
      team.emplace_back(run, started);
  } catch (const std::system_error&) {
    // Fewer threads than asked: those that started take every strip, and the barrier stops
    // waiting for the others.
    for (unsigned w = started; w < workers; ++w)
      sync.arrive_and_drop();
  }
  run(0);
}

// How many threads a measure takes when the caller leaves it open: all the machine has.
inline unsigned MeasureThreads(unsigned asked) {
  return asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

// A cell's count of donors yet to pass on, 0 for a source not yet visited; a cell whose
// last donor has passed on is claimed at once, so that a count of 0 is only ever a source.
template <class Pending>
struct PendingStates {
  static constexpr Pending kClaimed = std::numeric_limits<Pending>::max();
};

// One decrement of a donor count, atomic where another strip's thread may make one too;
// true when it was the last donor, and the cell is then claimed for a visit.
template <class Pending>
bool LastDonor(Pending& pending, bool atomic) {
  if (!atomic) {
    if (--pending != 0) return false;
    pending = PendingStates<Pending>::kClaimed;
    return true;
  }
  // Never through 0: the cell's own strip may be looking for sources meanwhile.
  std::atomic_ref<Pending> count(pending);
  for (Pending now = count.load(std::memory_order_relaxed);;) {
    const Pending next =
        now == 1 ? PendingStates<Pending>::kClaimed : static_cast<Pending>(now - 1);
    if (count.compare_exchange_weak(now, next, std::memory_order_acq_rel,
                                    std::memory_order_relaxed))
      return next == PendingStates<Pending>::kClaimed;
  }
}

// Counts each cell's donors, over two phases: a tree that can count a strip's donors
// itself (from its neighbours) does it in the first; otherwise the counts are zeroed in the
// first and each donor adds itself to its receiver's in the second.
template <class Tree>
struct DonorCount {
  const Tree& tree;
  const Strips& strips;
  typename Tree::Pending* pending;
  static constexpr bool kCountsItself = requires(const Tree& t, typename Tree::Pending* p) {
    t.countDonors(0, 0, p);
  };

  void start(std::size_t s) const {
    const Strip strip = strips.at(s);
    if constexpr (kCountsItself)
      tree.countDonors(strip.begin, strip.end, pending);
    else
      std::fill(pending + strip.begin, pending + strip.end, 0);
  }
  void count(std::size_t s) const {
    if constexpr (!kCountsItself) {
      const Strip strip = strips.at(s);
      const std::size_t n = tree.size();
      for (std::size_t c = strip.begin; c < strip.end; ++c) {
        const std::uint32_t r = tree.receiver(c);
        if (r >= n) continue;
        if (!strip.shared(r))
          ++pending[r];
        else
          std::atomic_ref<typename Tree::Pending>(pending[r])
              .fetch_add(1, std::memory_order_relaxed);
      }
    }
  }
};

// Follows water down from `cell`, which is ready, within `strip` (or anywhere when it is
// null): `visit(cell, shared)`, then `pass(cell, receiver, shared)` with `shared` telling
// whether another thread may pass into the receiver meanwhile; on for as long as each cell
// reached has had all its donors. A ready cell of another strip is handed to `leave`.
template <class Tree, class Visit, class Pass, class Leave>
void WalkDown(const Tree& tree, typename Tree::Pending* pending, std::size_t cell,
              const Strip* strip, Visit& visit, Pass& pass, Leave& leave) {
  const std::size_t n = tree.size();
  for (;;) {
    pending[cell] = PendingStates<typename Tree::Pending>::kClaimed;
    visit(cell);
    const std::uint32_t r = tree.receiver(cell);
    if (r >= n) return;
    const bool shared = strip != nullptr && strip->shared(r);
    pass(cell, r, shared);
    if (!LastDonor(pending[r], shared)) return;
    if (strip != nullptr && !strip->inside(r)) {
      leave(r);
      return;
    }
    cell = r;
  }
}

// The sources of one strip walked down within it.
template <class Tree, class Visit, class Pass, class Leave>
void WalkStrip(const Tree& tree, typename Tree::Pending* pending, const Strip& strip, Visit& visit,
               Pass& pass, Leave& leave) {
  for (std::size_t c = strip.begin; c < strip.end; ++c) {
    // Another strip's thread may be counting down a cell of the edge bands meanwhile.
    const typename Tree::Pending p =
        strip.shared(c)
            ? std::atomic_ref<typename Tree::Pending>(pending[c]).load(std::memory_order_relaxed)
            : pending[c];
    if (p == 0) WalkDown(tree, pending, c, &strip, visit, pass, leave);
  }
}

// Visits every cell of the tree from its sources downstream on this thread, each once all
// its donors have passed on: `visit(cell)` when its turn comes, then `pass(cell, receiver)`.
// No queue is kept: a chain goes on down from a source for as long as each cell it reaches
// has had all its donors, as water does.
template <class Tree, class Visit, class Pass>
void downstream(const Tree& tree, std::vector<typename Tree::Pending>& pending, Visit visit,
                Pass pass) {
  pending.resize(tree.size());
  const Strips whole = Strips::into(tree, 1);
  const DonorCount<Tree> donors{tree, whole, pending.data()};
  const auto passOn = [&](std::size_t c, std::uint32_t r, bool) { pass(c, r); };
  const auto nowhere = [](std::size_t) {};
  donors.start(0);
  donors.count(0);
  for (std::size_t c = 0; c < tree.size(); ++c)
    if (pending[c] == 0) WalkDown(tree, pending.data(), c, nullptr, visit, passOn, nowhere);
}

}  // namespace korvalen::detail
