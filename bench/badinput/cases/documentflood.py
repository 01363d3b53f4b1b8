"""A flood of good documents on the stream, faster than any results server
sends them: the newest must be on screen promptly, memory bounded, and the
viewer must still quit in order in the middle of a second flood."""

import collections
import re
import threading
import time

from hallrig import procfs
from loopback import LOOPBACK, OneShotServer
from rig import CaseFailure, good_document
from cases.quitting import timed_quit


def flood_document(index, rows):
    doc = good_document(rows, "FLOT %d" % index)
    return doc + b" " * max(0, 55 * 1024 - len(doc))  # 55 kB each


def case_document_flood(rig):
    """200 documents a second of 55 kB each for 15 s; the last one has a row
    count of its own and must be on screen within 1 s of the burst's end.
    Then a second flood, and SIGTERM in its middle."""
    peak = [0.0]
    mark = rig.mark()
    last_rows = 17
    shown_after = [None]
    result = {}

    def flood(connection, seconds, last):
        sent, start = 0, time.time()
        while time.time() - start < seconds:
            connection.sendall(flood_document(sent, 11 + 2 * (sent % 2)) + b"\x04")
            sent += 1
            if sent % 20 == 0:
                peak[0] = max(peak[0], procfs.rss_kib(rig.viewer.pid) / 1024.0)
                time.sleep(max(0.0, start + sent / 200.0 - time.time()))
        if last:
            connection.sendall(flood_document(sent, last_rows) + b"\x04")
            sent += 1
        return sent, time.time() - start

    def script(connection):
        result["sent"], result["seconds"] = flood(connection, 15, True)
        end = time.time()
        if rig.wait_rows(mark, last_rows, 10):
            shown_after[0] = time.time() - end
        # The second flood, with the quit in its middle.
        done = threading.Event()

        def quit_later():
            time.sleep(3)
            result["quit"] = None
            try:
                result["quit"] = timed_quit(rig)
            except CaseFailure as failure:
                result["quit_failure"] = str(failure)
            done.set()
        threading.Thread(target=quit_later, daemon=True).start()
        try:
            flood(connection, 30, False)
        except OSError:
            pass  # the viewer went away: that is the point
        done.wait(60)

    server = OneShotServer(script)
    deadline = time.time() + 20
    while not server.accepted.wait(0.3):
        if time.time() > deadline:
            raise CaseFailure("the viewer did not connect")
        rig.announce(LOOPBACK, server.port)
    server.done.wait(120)
    server.close()
    if "quit_failure" in result:
        raise CaseFailure("quit during the flood: " + result["quit_failure"])
    if shown_after[0] is None:
        raise CaseFailure("the burst's last document was not shown")
    if shown_after[0] > 1.0:
        raise CaseFailure("the burst's last document was shown %.2f s after its end"
                          % shown_after[0])
    dropped = [l for l in rig.lines_since(mark) if "|Dropped " in l]
    if peak[0] > 600:
        raise CaseFailure("peak RSS %.0f MiB" % peak[0])
    return ("%d documents in %.1f s; %d drop lines; peak RSS %.0f MiB; last shown %.2f s "
            "after the burst; exit 0 in %.2f s during a second flood"
            % (result["sent"], result["seconds"], len(dropped), peak[0], shown_after[0],
               result["quit"]))


TINY_RATE = 9000
TINY_SECONDS = 10
# "A few kB a second" at the default level, whatever the flood.
LOG_RATE_LIMIT = 4 * 1024


def case_tiny_document_flood(rig):
    """9,000 documents of three rows a second for 10 s: the log grows by a
    few kB a second at most, and the last document is on screen promptly."""
    tiny = [good_document(3, "PETIT %d" % i) + b"\x04" for i in range(2)]
    last_rows = 5
    result = {}

    def script(connection):
        mark = rig.mark()
        start = time.time()
        sent = 0
        while time.time() - start < TINY_SECONDS:
            batch = TINY_RATE // 100
            connection.sendall(b"".join(tiny[(sent + i) % 2] for i in range(batch)))
            sent += batch
            time.sleep(max(0.0, start + sent / float(TINY_RATE) - time.time()))
        connection.sendall(good_document(last_rows, "DERNIER") + b"\x04")
        result["seconds"] = time.time() - start
        result["sent"] = sent
        result["bytes"] = rig.log_bytes(mark)
        lines = rig.lines_since(mark)
        result["lines"] = len(lines)
        # The most frequent kind of line, its numbers aside.
        kinds = collections.Counter(re.sub(r"\d+", "N", l.split("|", 3)[-1]) for l in lines)
        result["most"] = kinds.most_common(1)[0] if kinds else ("", 0)
        end = time.time()
        if rig.wait_rows(mark, last_rows, 10):
            result["shown_after"] = time.time() - end
    rig.serve(script, timeout=60)
    if "shown_after" not in result:
        raise CaseFailure("the flood's last document was not shown")
    rate = result["bytes"] / result["seconds"]
    if rate > LOG_RATE_LIMIT:
        raise CaseFailure("the log grew by %.1f kB/s (%d lines in %.1f s, %d of them %r)"
                          % (rate / 1024.0, result["lines"], result["seconds"],
                             result["most"][1], result["most"][0]))
    return ("%d documents in %.1f s; the log grew by %.2f kB/s (%d lines); last shown %.2f s "
            "after the flood" % (result["sent"], result["seconds"], rate / 1024.0,
                                 result["lines"], result["shown_after"]))


# (name, stored settings, case): each case on a viewer of its own.
CASES = [
    ("stream: 200 documents a second of 55 kB, then SIGTERM in a second flood", None,
     case_document_flood),
    ("stream: 9,000 documents of three rows a second for 10 s: log growth", None,
     case_tiny_document_flood),
]
