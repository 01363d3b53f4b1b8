#!/usr/bin/env python3
"""Soak run of the hall display.

kolven-viewer runs under Xvfb at 1920x1080 with the advert banner on, fed by
kolven-feed with a rotation of large documents of every type (thousands of
rows each) every 200 ms; the feed is stopped and started again every minute
(alternately SIGTERM and SIGKILL) so that the viewer reconnects again and
again. The viewer's resident memory and CPU are sampled from /proc and
printed as a table. At the end the run fails when:
  - the viewer died, or did not quit with status 0 on SIGTERM;
  - a feed was never connected to (the viewer stopped reconnecting);
  - the viewer does not show the last document sent (its last "# rows:" line);
  - memory still grows after the warm-up beyond --max-growth MiB per hour
    (least-squares line over the samples after the warm-up), or reaches
    --max-rss MiB at any sample;
  - the log holds a warning or critical line that is not an expected one.

Usage: bench/soak/soak.py [--duration SECONDS] [...]; --help lists options.
"""

import argparse
import os
import random
import re
import shlex
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from hallrig import documents, fit, link, netns, procfs, process, settings  # noqa: E402
from hallrig.feed import Feed  # noqa: E402
from hallrig.paths import DEFAULT_FEED, DEFAULT_VIEWER  # noqa: E402
from hallrig.viewer import Viewer  # noqa: E402

# Lines above debug level that a run with a feed coming and going may write.
EXPECTED_LOUD = [
    # An announcement of a feed that has just gone, or that arrives before
    # the new feed listens: the attempt is refused.
    re.compile(r"^CRITICAL\|[^|]*\|\(null\),0\|Cannot connect to KOLVEN !$"),
    # Documents that arrive faster than the display converts them: only the
    # newest waiting one is shown, the others are counted in this line.
    re.compile(r"^WARNING\|[^|]*\|\(null\),0\|Dropped \d+ documents: "
               r"newer ones arrived before they were shown$"),
    # Qt's list view cancels a row it was still building in the background
    # when a new document has just removed that row. The rows shown are
    # right (the run checks the last document's); Qt only says so.
    re.compile(r"^WARNING\|[^|]*\|\(null\),0\|DelegateModel::cancel: index out range \d+ \d+$"),
]


def fallback_loud():
    """Only when another program holds the first discovery port (a test
    running beside us): the viewer then listens on the second, which this
    run detects and announces to."""
    first = link.discovery_ports()[0]
    return re.compile(r"^WARNING\|[^|]*\|\(null\),0\|Cannot init udp socket on port  %d$" % first)


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--duration", type=float, default=4 * 3600,
                   help="seconds of feeding (default 4 hours)")
    p.add_argument("--warmup", type=float, default=None,
                   help="seconds left out of the memory fit (default: a quarter "
                        "of the duration, at most 600)")
    p.add_argument("--sample", type=float, default=5.0, help="seconds between samples")
    p.add_argument("--restart", type=float, default=60.0,
                   help="seconds between two restarts of the feed")
    p.add_argument("--interval", type=int, default=200, help="ms between two documents")
    p.add_argument("--scale", type=float, default=1.0, help="size of the documents")
    # A two-hour run levels near 250 MiB and stays flat after the warm-up;
    # the allocator still settles for about half an hour, so runs much
    # shorter than two hours need a looser growth limit.
    p.add_argument("--max-growth", type=float, default=1.0,
                   help="MiB per hour of resident memory growth that fails the run")
    p.add_argument("--max-rss", type=float, default=350.0,
                   help="MiB of resident memory at any sample that fails the run")
    p.add_argument("--viewer", default=DEFAULT_VIEWER)
    p.add_argument("--feed", default=DEFAULT_FEED)
    p.add_argument("--wrap", default="",
                   help="command the viewer runs under, e.g. 'heaptrack -o FILE' for a "
                        "heap profile of the whole soak")
    p.add_argument("--backend", choices=("default", "opengl", "software"), default="default",
                   help="Qt Quick's rendering backend: the one the viewer chooses (the "
                        "software one where OpenGL is drawn by the CPU, as under Xvfb), "
                        "OpenGL whatever draws it, or the software one, which holds its row "
                        "textures in memory of its own")
    p.add_argument("--keep", action="store_true", help="keep the temporary folder")
    p.add_argument("--no-netns", action="store_true",
                   help="stay in the current network namespace (the viewer then hears "
                        "every announcement sent to 127.0.0.1 on this machine)")
    return p.parse_args()


class Soak:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="kolven-soak-")
        self.docs = os.path.join(self.work, "docs")
        os.makedirs(self.docs)
        self.rows = documents.rotation(self.docs, args.scale)
        # The last document comes alone from a feed of its own, after the
        # rotation, so that which one is "last sent" is never in doubt.
        self.final_dir = os.path.join(self.work, "final")
        os.makedirs(self.final_dir)
        doc, count = documents.ranking_document(random.Random(7), 3, 97, 5, 11)
        documents.write_document(self.final_dir, "final.json", doc)
        self.final_rows = count
        self.settings = settings.isolated_settings(display_advert=True)
        self.samples = []  # (elapsed s, rss KiB, cpu % since the previous sample)
        self.feeds_started = 0
        self.feeds_unconnected = []
        self.failures = []

    def run(self):
        a = self.args
        sizes = sum(os.path.getsize(os.path.join(self.docs, n)) for n in self.rows)
        print("rotation: %s" % ", ".join("%s %d rows" % (n, r) for n, r in sorted(self.rows.items())))
        print("%.1f MiB of JSON per rotation, one document every %d ms, feed restarted every %.0f s"
              % (sizes / 2**20, a.interval, a.restart))
        viewer = Viewer(a.viewer, self.settings, wrap=shlex.split(a.wrap))
        try:
            port = viewer.discovery_port()
            print("viewer pid %d listens on UDP %d; duration %.0f s" % (viewer.pid, port, a.duration))
            self.port = port
            self.feed_rotation(viewer)
            self.feed_final(viewer)
        finally:
            status = viewer.terminate() if viewer.alive() else viewer.process.poll()
        snap = viewer.snapshot()
        if status != 0:
            self.failures.append("viewer exit status %s (expected 0 after SIGTERM)" % status)
        self.check_log(snap, port)
        self.check_memory()
        self.report(snap)
        if self.failures:
            print("\nlast lines of the viewer's log:")
            for line in viewer.tail(40):
                print("  " + line)
        return not self.failures

    def feed_rotation(self, viewer):
        a = self.args
        start = self.start = time.time()
        self.next_sample = start
        self.cpu_before, self.cpu_at = procfs.cpu_seconds(viewer.pid), start
        print("\n%8s %10s %7s %9s %10s %8s" % ("elapsed", "RSS MiB", "CPU %", "feeds", "connects", "rows"))
        restart_sig = signal.SIGTERM
        while time.time() - start < a.duration:
            feed = self.start_feed([self.docs], once=False)
            try:
                if not self.feed_for(viewer, min(time.time() + a.restart, start + a.duration)):
                    return
            finally:
                # Abrupt ends (SIGKILL) and orderly ones (SIGTERM) in turn.
                self.stop_feed(feed, restart_sig)
            restart_sig = signal.SIGKILL if restart_sig == signal.SIGTERM else signal.SIGTERM

    def feed_for(self, viewer, feed_end):
        """Samples the viewer until `feed_end`; False when the viewer died."""
        while time.time() < feed_end:
            if not viewer.alive():
                self.failures.append("viewer died after %.0f s" % (time.time() - self.start))
                return False
            now = time.time()
            if now >= self.next_sample:
                cpu_now = procfs.cpu_seconds(viewer.pid)
                cpu = 100.0 * (cpu_now - self.cpu_before) / max(now - self.cpu_at, 1e-3)
                self.cpu_before, self.cpu_at = cpu_now, now
                rss = procfs.rss_kib(viewer.pid)
                self.samples.append((now - self.start, rss, cpu))
                snap = viewer.snapshot()
                print("%8.0f %10.1f %7.1f %9d %10d %8s" % (
                    now - self.start, rss / 1024.0, cpu, self.feeds_started, snap["connected"],
                    snap["rows"]), flush=True)
                self.next_sample += self.args.sample
            time.sleep(min(0.2, max(0.0, min(self.next_sample, feed_end) - time.time())))
        return True

    def start_feed(self, paths, once):
        self.feeds_started += 1
        return Feed(self.args.feed, paths, self.args.interval, self.port, once=once)

    def stop_feed(self, feed, sig):
        feed.stop(sig)
        if feed.viewers == 0:
            self.feeds_unconnected.append(self.feeds_started)

    def feed_final(self, viewer):
        if not viewer.alive():
            return
        feed = self.start_feed([os.path.join(self.final_dir, "final.json")], once=True)
        expected = self.final_rows + settings.ADVERT_ROWS
        shown = viewer.wait_for(lambda v: v.rows == expected and v.connected > 0, 30)
        # Whatever was still queued must not replace it afterwards.
        time.sleep(2)
        snap = viewer.snapshot()
        self.stop_feed(feed, signal.SIGTERM)
        if not shown or snap["rows"] != expected:
            self.failures.append("viewer shows %s rows, the last document sent has %d"
                                 % (snap["rows"], expected))
        self.last_rows = (snap["rows"], expected)

    def check_log(self, snap, port):
        allowed = list(EXPECTED_LOUD)
        if port != link.discovery_ports()[0]:
            allowed.append(fallback_loud())
        unexpected = [l for l in snap["loud"] if not any(p.match(l) for p in allowed)]
        self.loud_counts = {}
        for line in snap["loud"]:
            key = line.split("|", 3)[0] + "|" + line.split("|", 3)[-1]
            self.loud_counts[key] = self.loud_counts.get(key, 0) + 1
        if unexpected:
            self.failures.append("%d unexpected warning/critical lines, first: %s"
                                 % (len(unexpected), unexpected[:5]))
        if self.feeds_unconnected:
            self.failures.append("feeds never connected to: %s" % self.feeds_unconnected)

    def check_memory(self):
        a = self.args
        warmup = a.warmup if a.warmup is not None else min(600.0, a.duration / 4)
        steady = [(t / 3600.0, rss / 1024.0) for t, rss, _ in self.samples if t >= warmup]
        self.growth = None
        if len(steady) >= 3:
            self.growth, _ = fit.linear_fit(steady)
            if self.growth > a.max_growth:
                self.failures.append("resident memory grows %.1f MiB/h after the warm-up "
                                     "(limit %.1f)" % (self.growth, a.max_growth))
        else:
            self.failures.append("too few samples after the warm-up for a memory fit")
        self.warmup_used = warmup
        peak = max((rss for _, rss, _ in self.samples), default=0) / 1024.0
        if peak > a.max_rss:
            self.failures.append("resident memory reached %.0f MiB (limit %.0f)" % (peak, a.max_rss))

    def report(self, snap):
        print("\nsummary")
        if self.samples:
            rss = [s[1] / 1024.0 for s in self.samples]
            cpu = [s[2] for s in self.samples[1:]] or [0.0]
            print("  samples                 %d over %.0f s" % (len(self.samples), self.samples[-1][0]))
            print("  resident memory MiB     first %.1f, peak %.1f, last %.1f" % (rss[0], max(rss), rss[-1]))
            print("  CPU %%                   mean %.1f, peak %.1f" % (sum(cpu) / len(cpu), max(cpu)))
        if self.growth is not None:
            print("  memory growth after %.0f s warm-up: %.2f MiB/h (limit %.1f)"
                  % (self.warmup_used, self.growth, self.args.max_growth))
        print("  feeds started           %d; viewer connections %d" % (self.feeds_started, snap["connected"]))
        print("  documents shown         %d \"# rows:\" lines" % snap["rows_lines"])
        if hasattr(self, "last_rows"):
            print("  last document           viewer %s rows, expected %d" % self.last_rows)
        print("  log lines               %d" % snap["lines"])
        for key, count in sorted(self.loud_counts.items()):
            print("  %6d x %s" % (count, key))
        print("RESULT: %s" % ("PASS" if not self.failures else "FAIL"))
        for failure in self.failures:
            print("  FAIL: " + failure)

    def cleanup(self):
        if not self.args.keep:
            shutil.rmtree(self.work, ignore_errors=True)
            shutil.rmtree(self.settings, ignore_errors=True)
        else:
            print("kept %s and %s" % (self.work, self.settings))


def main():
    args = parse_args()
    for binary in (args.viewer, args.feed):
        if not os.access(binary, os.X_OK):
            sys.exit("soak: %s is not built" % binary)
    own = not args.no_netns and netns.enter_own_network_namespace("KOLVEN_HALL_NETNS")
    print("network namespace of its own: %s" % ("yes" if own else "no"))
    process.stop_on_signals()
    # The viewer inherits the environment; an inherited choice is overridden
    # either way, so that the run is of the backend it says.
    if args.backend in ("software", "opengl"):
        os.environ["QT_QUICK_BACKEND"] = args.backend
    else:
        os.environ.pop("QT_QUICK_BACKEND", None)
    print("rendering backend: %s" % args.backend)
    soak = Soak(args)
    try:
        ok = soak.run()
    finally:
        soak.cleanup()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
