"""A document at the size limit: a target list of about 520,000 archers in
48 MB, then a normal one in its place. The remote page must go on
answering, and the memory the large document took must be given back once
it is replaced. Prints the figures: longest interval between two frames
(the aim is a quarter of a second at most), slowest page answer, resident
memory before, at the peak and after."""

import json
import re
import threading
import time

from hallrig import procfs
from rig import CaseFailure, good_document
from cases.remotepage import PORT, STORED, request

MIB = 1024 * 1024
# The aim for the longest interval between two frames, printed beside it.
LONGEST_INTERVAL_MS = 250
# What the large document may leave behind once a normal one replaced it.
KEPT_MIB = 150
# The frame figures cover the case from the window's first second on.
MEASURE_MS = 45000

ENV = {"KOLVEN_FRAME_STATS": "1000,%d" % MEASURE_MS}


def large_target_list(archers):
    """A target list of `archers` archers, in one piece of about 92 bytes an
    archer: 48 MB for 520,000."""
    return json.dumps({"dataType": "position", "title": "GRANDE LISTE", "archerList": [
        {"name": "ARCHER %d" % i, "club": "Club %d" % (i % 900), "position": "%dA" % (i + 1),
         "categ": "CH", "trispot": False} for i in range(archers)]},
        separators=(",", ":")).encode()


def settled_rss_mib(pid, seconds=8.0):
    """The resident memory once it stopped falling (the display gives memory
    back in its own thread, a moment after the rows are replaced)."""
    deadline = time.time() + seconds
    last = procfs.rss_kib(pid) / 1024.0
    while time.time() < deadline:
        time.sleep(0.5)
        now = procfs.rss_kib(pid) / 1024.0
        if now >= last - 1:
            return now
        last = now
    return last


def huge_document(rig):
    """The document at the size limit, then a normal one."""
    if not rig.wait_line(0, lambda l: "Remote page served on port %d" % PORT in l, 20):
        raise CaseFailure("the remote page was not served on port %d" % PORT)
    start = time.time()
    big = large_target_list(520000)
    small_rows = 134  # a blank row and 133 archers
    small = good_document(small_rows, "APRES")
    first_rows, first = rig.next_good()
    answers = []
    stop = threading.Event()

    def ask_page():
        # A device on the hall network keeps asking for the page.
        while not stop.is_set():
            asked = time.time()
            status = request("127.0.0.51", "GET", "/", timeout=30)
            answers.append((time.time() - asked, status))
            stop.wait(0.25)

    figures = {}

    def script(connection):
        mark = rig.mark()
        connection.sendall(first + b"\x04")
        if not rig.wait_rows(mark, first_rows, 20):
            return
        figures["before"] = settled_rss_mib(rig.viewer.pid)
        asker = threading.Thread(target=ask_page, daemon=True)
        asker.start()
        mark = rig.mark()
        connection.sendall(big + b"\x04")
        peak = 0.0
        deadline = time.time() + 120
        while not rig.rows_seen(mark, 520001) and time.time() < deadline:
            peak = max(peak, procfs.rss_kib(rig.viewer.pid) / 1024.0)
            time.sleep(0.2)
        figures["shown"] = rig.rows_seen(mark, 520001)
        # The audience reads the large list for a moment.
        time.sleep(2)
        figures["peak"] = max(peak, procfs.rss_kib(rig.viewer.pid) / 1024.0)
        mark = rig.mark()
        connection.sendall(small + b"\x04")
        figures["replaced"] = rig.wait_rows(mark, small_rows, 60)
        time.sleep(1)
        stop.set()
        asker.join(40)
        figures["after"] = settled_rss_mib(rig.viewer.pid)

    rig.serve(script, timeout=60)
    stop.set()
    if "before" not in figures:
        raise CaseFailure("the first document was not shown")
    if not figures["shown"]:
        raise CaseFailure("the document at the size limit was not shown")
    if not figures["replaced"]:
        raise CaseFailure("the normal document after it was not shown")
    if time.time() - start > MEASURE_MS / 1000.0:
        raise CaseFailure("the case outlasted the frame figures' %d s" % (MEASURE_MS // 1000))
    if not rig.wait_line(0, lambda l: "Frame stats:" in l, MEASURE_MS / 1000.0 + 10):
        raise CaseFailure("no frame figures")
    stats = [l for l in rig.lines_since(0) if "Frame stats:" in l][-1]
    longest = float(re.search(r"longest interval ms ([0-9.]+)", stats).group(1))
    slowest = max(seconds for seconds, _ in answers) if answers else float("nan")
    failed = [status for _, status in answers if status != 200]
    outcome = ("longest frame interval %.0f ms (aim %d), slowest page answer %.2f s "
               "(%d asked, %d unanswered), memory %.0f MiB before, %.0f at the peak, %.0f after"
               % (longest, LONGEST_INTERVAL_MS, slowest, len(answers), len(failed),
                  figures["before"], figures["peak"], figures["after"]))
    if not answers or 2 * len(failed) > len(answers):
        raise CaseFailure("the page was not served: " + outcome)
    if figures["after"] > figures["before"] + KEPT_MIB:
        raise CaseFailure("the memory was not given back: " + outcome)
    return outcome


CASES = [
    ("a 48 MB target list of 520,000 archers, then a normal one", STORED, huge_document, ENV),
]
