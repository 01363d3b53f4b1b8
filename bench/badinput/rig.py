"""One viewer under test and the moves every case makes with it: announce a
server, serve a connection, show a good document, wait for log lines."""

import json
import re
import socket
import time

from hallrig import settings
from hallrig.viewer import Viewer
from loopback import LOOPBACK, OneShotServer
from loglines import rows_line


class CaseFailure(Exception):
    """What a case raises when the viewer did not behave: its text is the
    case's outcome."""


def good_document(rows, title):
    """A target list the viewer shows as `rows` rows: a target list starts
    with a blank row, then one row an archer."""
    return json.dumps({"dataType": "position", "title": title, "archerList": [
        {"name": "ARCHER %d" % i, "club": "Club", "position": "%dA" % (i + 1),
         "categ": "CH", "trispot": False} for i in range(rows - 1)]}).encode()


class Rig:
    """A viewer started with the advert banner off, `stored` in its settings
    file and `env` ({name: value}) in its environment, every line of its log
    kept. `stored` is {key: text}, or a function of the settings folder that
    writes the file itself."""

    def __init__(self, args, stored=None, env=None):
        self.args = args
        if callable(stored):
            self.settings = settings.isolated_settings(display_advert=False)
            stored(self.settings)
        else:
            self.settings = settings.isolated_settings(display_advert=False, overrides=stored)
        started = time.time()
        self.viewer = Viewer(args.viewer, self.settings, keep_all=True, env=env)
        # The list reports its height once the window is up: from then on
        # every document gives one "# rows:" line.
        if not self.wait_line(0, lambda l: re.search(r"\|setScrollAreaHeight= [1-9]", l), 30):
            raise RuntimeError("the viewer's scene did not come up")
        # From the start of the process to the window's list, in seconds.
        self.window_after = time.time() - started
        self.port = self.viewer.discovery_port()
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.good_rows = None
        self.good_turn = 0

    # -- log ---------------------------------------------------------------

    def mark(self):
        with self.viewer.lock:
            return len(self.viewer.all_lines)

    def lines_since(self, mark):
        with self.viewer.lock:
            return list(self.viewer.all_lines[mark:])

    def wait_line(self, mark, predicate, timeout):
        def seen(viewer):
            return any(predicate(l) for l in viewer.all_lines[mark:])
        return self.viewer.wait_for(seen, timeout)

    def wait_rows(self, mark, rows, timeout):
        return self.wait_line(mark, lambda l: rows_line(rows) in l, timeout)

    def rows_seen(self, mark, rows):
        return any(rows_line(rows) in l for l in self.lines_since(mark))

    def log_bytes(self, mark=0, end=None):
        """The size of the log's lines from `mark` to `end`, as written."""
        with self.viewer.lock:
            return sum(len(l.encode()) + 1 for l in self.viewer.all_lines[mark:end])

    def new_rows_lines(self, mark):
        return [l for l in self.lines_since(mark) if "|# rows: " in l]

    def stored_settings(self):
        """The settings file as the viewer left it."""
        return settings.read_settings(self.settings)

    # -- driving the viewer --------------------------------------------------

    def send_datagram(self, payload):
        self.udp.sendto(payload, (LOOPBACK, self.port))

    def announce(self, host, port_text):
        self.send_datagram(("KOLVEN,bad,1,%s,x,%s" % (host, port_text)).encode())

    def serve(self, script, timeout=20):
        """Announces a OneShotServer until the viewer connects, then waits
        for the script to end and for the viewer to notice the close."""
        server = OneShotServer(script)
        deadline = time.time() + timeout
        try:
            while not server.accepted.wait(0.3):
                if time.time() > deadline or not self.viewer.alive():
                    raise CaseFailure("the viewer did not connect to an announced server")
                self.announce(LOOPBACK, server.port)
            if not server.done.wait(timeout * 6):
                raise CaseFailure("the server script did not end")
        finally:
            server.close()
        return server

    def wait_disconnected(self, mark, timeout=15):
        # The data connection's own line: the controller's "Disconnected
        # from KOLVEN" also follows every failed attempt and the start.
        ok = self.wait_line(mark, lambda l: l.endswith("|Disconnecting from server"), timeout)
        if not ok:
            raise CaseFailure("the viewer did not see the connection end")

    def next_good(self):
        self.good_turn += 1
        rows = 11 + 2 * (self.good_turn % 2)  # 11 and 13 in turn
        return rows, good_document(rows, "BON %d" % self.good_turn)

    def show_good_document(self, timeout=20):
        """A good document on a connection of its own must be shown."""
        rows, doc = self.next_good()
        mark = self.mark()

        def script(connection):
            connection.sendall(doc + b"\x04")
            self.wait_rows(mark, rows, timeout)
        self.serve(script)
        if not self.rows_seen(mark, rows):
            raise CaseFailure("the next good document (%d rows) was not shown" % rows)
        self.good_rows = rows
        self.wait_disconnected(mark)
