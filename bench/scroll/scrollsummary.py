#!/usr/bin/env python3
"""Medians of the scrolling benchmark's runs, and their ratio to the floor.

usage: scrollsummary.py RESULTS
Each line of RESULTS: backend scenario ms-per-row, then the frame figures as
logged by the program ("frames N seconds S fps F longest interval ms L
intervals over 33 ms O cpu ms per frame C ms per row P"), then "x ms X", the
X server's CPU time over the measure.
"""
import re
import statistics
import sys

FIELDS = {
    "fps": r"fps ([\d.]+)",
    "longest": r"longest interval ms ([\d.]+)",
    "over33": r"intervals over 33 ms (\d+)",
    "cpu": r"cpu ms per frame ([\d.]+)",
    "frames": r"frames (\d+)",
    "pace": r"ms per row ([\d.]+)",
    "x": r"x ms ([\d.]+)",
}


def parse(line):
    backend, scenario, nominal = line.split()[:3]
    found = {name: re.search(pattern, line) for name, pattern in FIELDS.items()}
    # Older builds of the viewer log no pace.
    figures = {name: float(match.group(1)) if match else float("nan")
               for name, match in found.items()}
    figures["xcpu"] = figures["x"] / figures["frames"] if figures["frames"] else 0.0
    figures["total"] = figures["cpu"] + figures["xcpu"]
    return (backend, scenario, int(nominal)), figures


def main():
    runs = {}
    with open(sys.argv[1], encoding="utf-8") as results:
        for line in results:
            if line.strip():
                key, figures = parse(line)
                runs.setdefault(key, []).append(figures)
    medians = {key: {name: statistics.median(run[name] for run in values)
                     for name in values[0]}
               for key, values in runs.items()}
    print()
    print("medians of %s" % ", ".join(sorted({"%d runs" % len(v) for v in runs.values()})))
    print("%-9s %-8s %6s %6s %8s %6s %8s %8s %8s %7s %9s" % (
        "backend", "scenario", "ms/row", "fps", "longest", ">33ms", "cpu/fr", "X/fr",
        "total/fr", "x floor", "pace ms"))
    for key in sorted(medians, key=lambda k: (k[0], k[1] != "floor", k[1], k[2])):
        backend, scenario, nominal = key
        m = medians[key]
        floor = medians.get((backend, "floor", 700))
        ratio = "%.2f" % (m["total"] / floor["total"]) if floor and floor["total"] else "-"
        print("%-9s %-8s %6d %6.1f %8.1f %6d %8.2f %8.2f %8.2f %7s %9.1f" % (
            backend, scenario, nominal, m["fps"], m["longest"], m["over33"], m["cpu"],
            m["xcpu"], m["total"], ratio, m["pace"]))


if __name__ == "__main__":
    main()
