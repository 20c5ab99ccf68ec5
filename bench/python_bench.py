#!/usr/bin/env python3
"""Benchmarks of the Python module, each a ratio to a baseline measured in the same run:

- rain_ratio: a 1000 x 1000 slope made and rained on 1000 times through the module, over
  the same through the batch command's own code (korvalen.run_batch); the goal is at most
  1.05.
- view_ratio: taking `heights` of a 4000 x 4000 terrain over copying it; at most 0.001.
- threads_speedup: four terrains raining on two threads over the same one after the
  other; at least 1.7.

    PYTHONPATH=build/python python3 bench/python_bench.py
"""

import threading
import time

import korvalen


def best_of(times, work):
    best = float("inf")
    for _ in range(times):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def rain_through_the_module():
    terrain = korvalen.Terrain.generate("linear", 1000, 1000, seed=3)
    terrain.rain(1000)


def rain_through_the_batch():
    answer = korvalen.run_batch(["--width", "1000", "--height", "1000", "--seed", "3", "--rain",
                                 "1000", "--quiet"])
    assert answer["status"] == 0, answer["message"]


def main():
    module = best_of(5, rain_through_the_module)
    batch = best_of(5, rain_through_the_batch)
    print(f"rain_ratio={module / batch:.3f} (module {module * 1000:.0f} ms, batch "
          f"{batch * 1000:.0f} ms)")

    big = korvalen.Terrain.generate("fractal", 4000, 4000, seed=1)
    view = best_of(20, lambda: big.heights)
    copy = best_of(5, lambda: big.heights.copy())
    print(f"view_ratio={view / copy:.6f} (view {view * 1e6:.1f} µs, copy {copy * 1000:.1f} ms)")
    del big

    # Four alike terrains, made afresh for every timing: each thread has the same work.
    rains = 600

    def fresh():
        return [korvalen.Terrain.generate("fractal", 600, 600, seed=9) for _ in range(4)]

    def timed(work):
        best = float("inf")
        for _ in range(3):
            terrains = fresh()
            start = time.perf_counter()
            work(terrains)
            best = min(best, time.perf_counter() - start)
        return best

    def one_after_the_other(terrains):
        for t in terrains:
            t.rain(rains)

    def on_two_threads(terrains):
        def share(part):
            for t in part:
                t.rain(rains)

        threads = [threading.Thread(target=share, args=(terrains[i::2],)) for i in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    alone = timed(one_after_the_other)
    paired = timed(on_two_threads)
    print(f"threads_speedup={alone / paired:.2f} (one thread {alone * 1000:.0f} ms, two "
          f"{paired * 1000:.0f} ms)")

if __name__ == "__main__":
    main()
