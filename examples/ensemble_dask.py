#!/usr/bin/env python3
"""An ensemble of Korvalen runs on Dask: K runs with the seeds S, S+1, ..., S+K-1, each on a
worker of a dask.distributed cluster, their basin curves gathered into one array and drawn
as the mean and its spread.

Each run is what `korvalen-batch --generate KIND --width W --height H --seed S+i --rain R
--save DIR/rzeka-{S+i}.txt` does, byte for byte. Without --scheduler the cluster is a
LocalCluster of --workers processes on this machine; with --scheduler ADDRESS the runs go to
a cluster already running there (`dask scheduler` and `dask worker ADDRESS` on other
machines, or dask-jobqueue's SLURMCluster, whose scheduler_address is the ADDRESS); the
river files are written where the workers run, so --out is then best a shared folder.
The module `korvalen` must be importable by the workers (PYTHONPATH, as for this script).

    PYTHONPATH=build/python python3 examples/ensemble_dask.py --workers 4 --runs 16 \\
        --width 300 --height 200 --rain 500 --seed 1 --out wynik
"""

import argparse
import os
import sys


def one_run(seed, kind, width, height, rains, out):
    """One run, on a worker: its river file written, its basin curve returned."""
    import korvalen

    terrain = korvalen.Terrain.generate(kind, width, height, seed=seed)
    terrain.rain(rains)
    # On a cluster the folder is the workers' own, shared with the client or not.
    os.makedirs(out, exist_ok=True)
    terrain.save(os.path.join(out, f"rzeka-{seed}.txt"))
    return terrain.basins


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--runs", type=int, default=8)
    parser.add_argument("--width", type=int, default=300)
    parser.add_argument("--height", type=int, default=200)
    parser.add_argument("--rain", type=int, default=200)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--generate", default="linear",
                        choices=["linear", "parabolic", "trigonometric", "fractal"])
    parser.add_argument("--out", default="wynik")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    args = parser.parse_args(argv)
    if args.runs < 1 or args.workers < 1 or args.rain < 0:
        parser.error("--runs and --workers must be at least 1, --rain at least 0")

    import numpy as np
    from dask.distributed import Client, LocalCluster

    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        # A process a worker with a thread each: each run is one simulation on one core.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        seeds = range(args.seed, args.seed + args.runs)
        futures = client.map(one_run, seeds, kind=args.generate, width=args.width,
                             height=args.height, rains=args.rain, out=out, pure=False)
        curves = np.array(client.gather(futures))
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    np.savetxt(os.path.join(out, "zlewiska.csv"), curves, fmt="%g", delimiter=",")
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rivers = np.arange(1, curves.shape[1] + 1)
    mean, spread = curves.mean(axis=0), curves.std(axis=0)
    figure, axes = plt.subplots(figsize=(7, 4))
    axes.plot(rivers, mean, label=f"średnia z {args.runs} przebiegów")
    axes.fill_between(rivers, mean - spread, mean + spread, alpha=0.3,
                      label="± odchylenie standardowe")
    axes.set_xlabel("Liczba wygenerowanych rzek")
    axes.set_ylabel("Liczba zlewisk")
    axes.set_title(f"Zlewiska: {args.generate} {args.width} × {args.height}, ziarna "
                   f"{args.seed}–{args.seed + args.runs - 1}")
    axes.legend()
    figure.tight_layout()
    figure.savefig(os.path.join(out, "zlewiska.png"), dpi=100)
    print(f"{args.runs} przebiegów: {os.path.join(out, 'zlewiska.png')}, "
          f"{os.path.join(out, 'zlewiska.csv')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
