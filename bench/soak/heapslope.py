#!/usr/bin/env python3
"""How the display's live heap moves over a soak, from a heaptrack profile.

Resident memory mixes what the program holds with what the allocator keeps
after it is freed. This reads the heap actually in use, as heaptrack recorded
it, cuts the run into windows and prints, for each, the least and the most
heap in use; then the growth per hour of both, fitted after the warm-up. A
flat floor and a flat ceiling mean no object of ours piles up, whatever the
resident memory does.

  bench/soak/soak.py --duration 1800 --wrap "heaptrack -o /tmp/viewer"
  bench/soak/heapslope.py /tmp/viewer.zst --warmup 300
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from hallrig.fit import linear_fit  # noqa: E402


def heap_samples(profile):
    """(seconds, bytes in use) at every snapshot heaptrack_print writes."""
    with tempfile.TemporaryDirectory() as folder:
        massif = os.path.join(folder, "massif.out")
        subprocess.run(["heaptrack_print", "-f", profile, "-M", massif, "-s", "0", "-n", "0"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples, time_s = [], None
        with open(massif) as f:
            for line in f:
                if line.startswith("time="):
                    time_s = float(line[5:])
                elif line.startswith("mem_heap_B="):
                    samples.append((time_s, int(line[11:])))
    return samples


def windows(samples, seconds):
    """{window start s: (least, most) bytes in use}, whole windows only."""
    out = {}
    end = samples[-1][0]
    for t, heap in samples:
        start = int(t // seconds) * seconds
        if start + seconds > end:
            continue
        low, high = out.get(start, (heap, heap))
        out[start] = (min(low, heap), max(high, heap))
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("profile", help="heaptrack's output (.zst or .gz)")
    p.add_argument("--window", type=float, default=60.0, help="seconds per window")
    p.add_argument("--warmup", type=float, default=300.0, help="seconds left out of the fit")
    args = p.parse_args()
    table = windows(heap_samples(args.profile), args.window)
    mib = 1024.0 * 1024.0
    print("%8s %12s %12s" % ("window s", "least MiB", "most MiB"))
    for start in sorted(table):
        low, high = table[start]
        print("%8.0f %12.1f %12.1f" % (start, low / mib, high / mib))
    steady = [(s / 3600.0, table[s]) for s in sorted(table) if s >= args.warmup]
    if len(steady) < 3:
        sys.exit("too few windows after the warm-up for a fit")
    floor, _ = linear_fit([(h, lh[0] / mib) for h, lh in steady])
    ceiling, _ = linear_fit([(h, lh[1] / mib) for h, lh in steady])
    print("heap in use after %.0f s: least %+.2f MiB/h, most %+.2f MiB/h over %d windows"
          % (args.warmup, floor, ceiling, len(steady)))


if __name__ == "__main__":
    main()
