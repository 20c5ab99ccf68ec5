#!/usr/bin/env python3
"""Prints the summaries scripts/network_ensemble.sh wrote as a Markdown table: the mean and
standard deviation of each number over the runs, a row an ensemble."""
import json
import pathlib
import sys

NUMBERS = ["orders", "R_B", "R_L", "R_A", "hack_h", "beta", "drainage_density",
           "marked_on_channels"]


def cell(statistics, name):
    number = statistics.get(name)
    if not number or number.get("runs", 0) == 0:
        return "–"
    text = f"{number['mean']:.3g} ± {number['sd']:.2g}"
    return text if number["runs"] == statistics["channel_cells"]["runs"] else \
        f"{text} ({number['runs']} runs)"


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    print("| ensemble | " + " | ".join(NUMBERS) + " |")
    print("|---" * (len(NUMBERS) + 1) + "|")
    for path in sorted(folder.glob("*.json")):
        summary = json.loads(path.read_text())
        statistics = summary["statistics"]
        print(f"| {path.stem} ({summary['runs']} runs) | " +
              " | ".join(cell(statistics, n) for n in NUMBERS) + " |")


if __name__ == "__main__":
    main()
