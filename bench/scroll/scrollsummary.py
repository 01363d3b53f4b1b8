#!/usr/bin/env python3
"""Medians of the scrolling benchmark's runs, and their ratio to the floor.

usage: scrollsummary.py RESULTS
Each line of RESULTS: backend (with its render loop), scene ("WxH/row
height", "/1core" when pinned to one core), scenario, ms-per-row, then the
frame figures as logged by the program ("frames N seconds S fps F longest
interval ms L intervals over 33 ms O cpu ms per frame C ms per row P ..."),
then "x ms X", the X server's CPU time over the measure.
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
    "rss": r"resident MiB ([\d.]+)",
    "layers": r"row textures MiB ([\d.]+)",
    "x": r"x ms ([\d.]+)",
    "holds": r"whole-pixel holds (\d+)",
}


def parse(line):
    backend, scene, scenario, nominal = line.split()[:4]
    found = {name: re.search(pattern, line) for name, pattern in FIELDS.items()}
    # Older builds of the viewer log no pace.
    figures = {name: float(match.group(1)) if match else float("nan")
               for name, match in found.items()}
    figures["xcpu"] = figures["x"] / figures["frames"] if figures["frames"] else 0.0
    figures["total"] = figures["cpu"] + figures["xcpu"]
    return (backend, scene, scenario, int(nominal)), figures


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
    print("%-18s %-20s %-14s %6s %6s %8s %6s %7s %7s %8s %7s %8s %6s %6s %6s" % (
        "backend", "scene", "scenario", "ms/row", "fps", "longest", ">33ms", "cpu/fr",
        "X/fr", "total/fr", "x floor", "pace ms", "RSS", "rows", "holds"))
    for key in sorted(medians, key=lambda k: (k[0], k[1], k[2] != "floor", k[2], k[3])):
        backend, scene, scenario, nominal = key
        m = medians[key]
        floor = medians.get((backend, scene, "floor", 700))
        ratio = "%.2f" % (m["total"] / floor["total"]) if floor and floor["total"] else "-"
        print("%-18s %-20s %-14s %6d %6.1f %8.1f %6d %7.2f %7.2f %8.2f %7s %8.1f %6.0f %6.1f %6.0f" % (
            backend, scene, scenario, nominal, m["fps"], m["longest"], m["over33"], m["cpu"],
            m["xcpu"], m["total"], ratio, m["pace"], m["rss"], m["layers"], m["holds"]))
    print("RSS: the program's resident memory at the end, MiB; rows: the row textures "
          "held at the end, MiB;\nholds: ticks that found the list on the pixel where it stood, nothing new "
          "to draw, counted as frames in the intervals (older builds: not logged)")


if __name__ == "__main__":
    main()
