"""The results PC vanishes while the viewer is connected to it (its power
cut, its cable pulled), without closing the connection; a new results server
announces itself every second. The viewer must notice the dead connection by
itself and show the new server's document within LOST_LIMIT_S of the cut."""

import os
import threading
import time

from cable import SERVER_ADDRESS, FarSide
from loopback import LOOPBACK, OneShotServer
from rig import CaseFailure

LOST_LIMIT_S = 45.0
LOST_LINE = "|Lost the results server %s: " % SERVER_ADDRESS


def results_pc_vanishes(rig):
    if os.environ.get("KOLVEN_HALL_NETNS") != "1":
        return "skipped: the run has no network namespace of its own to lay a cable in"
    far = FarSide()
    listener = far.listener()
    accepted = []
    try:
        rows, document = rig.next_good()
        mark = rig.mark()

        def serve():
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            accepted.append(connection)
            connection.sendall(document + b"\x04")
        threading.Thread(target=serve, daemon=True).start()
        deadline = time.time() + 20
        while not rig.wait_rows(mark, rows, 1):
            if time.time() > deadline:
                raise CaseFailure("the viewer did not show the document of the results PC")
            rig.announce(SERVER_ADDRESS, listener.getsockname()[1])
        rig.good_rows = rows

        # The results PC goes dark; what it would still send is lost.
        far.cut()
        cut_at = time.time()
        mark = rig.mark()
        for sock in accepted + [listener]:
            sock.close()
        shown = new_server_shown(rig, mark, cut_at + LOST_LIMIT_S)
        if shown is None:
            raise CaseFailure("the new server's document was not shown within %.0f s of the "
                              "cut" % LOST_LIMIT_S)
        if not any(LOST_LINE in l for l in rig.lines_since(mark)):
            raise CaseFailure("no line says the results PC was lost")
        return "the new server's document shown %.1f s after the cut" % (shown - cut_at)
    finally:
        for sock in accepted + [listener]:
            sock.close()
        far.close()


def new_server_shown(rig, mark, deadline):
    """A new results server on loopback, announced every second as a server
    does, until its document is on screen; the time it was seen, or None."""
    rows, document = rig.next_good()
    seen = threading.Event()

    def script(connection):
        connection.sendall(document + b"\x04")
        if rig.wait_rows(mark, rows, max(0.0, deadline - time.time())):
            seen.set()
    server = OneShotServer(script)
    try:
        while time.time() < deadline and rig.viewer.alive():
            rig.announce(LOOPBACK, server.port)
            if seen.wait(1) or rig.rows_seen(mark, rows):
                rig.good_rows = rows
                return time.time()
        return None
    finally:
        server.close()


CASES = [
    ("link: results PC vanishes without a word, a new server announces", None,
     results_pc_vanishes),
]
