"""The Dask example: each run on the cluster writes the river file korvalen-batch writes
for its seed, and the curves come back as one array."""

import filecmp
import os
import pathlib
import subprocess
import sys

import korvalen

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "ensemble_dask.py"


def test_two_workers_and_four_runs_give_the_batchs_files(tmp_path):
    out = tmp_path / "wynik"
    subprocess.run(
        [sys.executable, str(EXAMPLE), "--workers", "2", "--runs", "4", "--width", "60",
         "--height", "40", "--rain", "30", "--seed", "11", "--generate", "fractal",
         "--out", str(out)],
        check=True, timeout=240, env=dict(os.environ, MPLBACKEND="Agg"))
    for seed in range(11, 15):
        batch = tmp_path / f"batch-{seed}.txt"
        answer = korvalen.run_batch(["--generate", "fractal", "--width", "60", "--height", "40",
                                     "--seed", str(seed), "--rain", "30", "--save", str(batch)])
        assert answer["status"] == 0, answer["message"]
        assert filecmp.cmp(out / f"rzeka-{seed}.txt", batch, shallow=False), seed
    rows = (out / "zlewiska.csv").read_text().splitlines()
    assert len(rows) == 4 and all(len(row.split(",")) == 30 for row in rows)
    assert (out / "zlewiska.png").stat().st_size > 0
