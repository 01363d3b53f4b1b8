#!/usr/bin/env python3
"""Hostile-input run of the hall display.

One kolven-viewer under Xvfb receives a table of hostile inputs, on its TCP
document stream (from a small server of ours on 127.0.0.1) and on its UDP
discovery port (datagrams to 127.0.0.1 only). After every case the viewer
must still run, still show the last good picture (no new "# rows:" line)
unless the case was a valid document, have logged what it says it logs, and
show the next good document. Prints one line per case and fails (status 1)
when any case fails.

Every host in the announcements is a loopback address or garbage that fails
before any name lookup; when user namespaces are available the whole run
also sits in a network namespace of its own, where only loopback exists.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import socket
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import hallrig  # noqa: E402

LOOPBACK = "127.0.0.1"
DOCUMENT_LIMIT = 64 * 1024 * 1024
MIB = 1024 * 1024

# What the viewer writes for each kind of rejected input.
PARSING_ERROR = re.compile(r"^DEBUG\|[^|]*\|\(null\),0\|Parsing error:  \".*\"  offset:  \d+$")
TOO_LARGE = ("WARNING|", "|(null),0|Document larger than %d bytes: discarding it up to its end of document"
             % DOCUMENT_LIMIT)
CANNOT_CONNECT = ("CRITICAL|", "|(null),0|Cannot connect to KOLVEN !")
ROOT_EMPTY = ("DEBUG|", "|(null),0|Root object is empty")


def unknown_type(text):
    return ("DEBUG|", "|(null),0|unknown document type:  \"%s\"" % text)


def good_document(rows, title):
    """A target list the viewer shows as `rows` rows: a target list starts
    with a blank row, then one row an archer."""
    return json.dumps({"dataType": "position", "title": title, "archerList": [
        {"name": "ARCHER %d" % i, "club": "Club", "position": "%dA" % (i + 1),
         "categ": "CH", "trispot": False} for i in range(rows - 1)]}).encode()


class OneShotServer:
    """A TCP server on 127.0.0.1 that runs `script(connection)` for the
    first viewer that connects, then closes that connection."""

    def __init__(self, script):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind((LOOPBACK, 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.accepted = threading.Event()
        self.done = threading.Event()
        self.error = None
        self.script = script
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        try:
            connection, _ = self.listener.accept()
        except OSError:
            return
        self.accepted.set()
        try:
            with connection:
                self.script(connection)
        except OSError as error:
            self.error = error
        finally:
            self.done.set()

    def close(self):
        self.listener.close()


class Rig:
    def __init__(self, args, settings_lines=()):
        self.args = args
        self.settings = hallrig.isolated_settings(display_advert=False)
        if settings_lines:
            # Later lines of a key win: these replace the rig's own values.
            conf = os.path.join(self.settings, "KOLVEN", "KOLVENViewer.conf")
            with open(conf) as f:
                kept = [l for l in f if l.split("=")[0] not in
                        {s.split("=")[0] for s in settings_lines}]
            with open(conf, "w") as f:
                f.writelines(kept + [l + "\n" for l in settings_lines])
        self.viewer = hallrig.Viewer(args.viewer, self.settings, keep_all=True)
        self.port = self.viewer.discovery_port()
        # The list reports its height once the window is up: from then on
        # every document gives one "# rows:" line.
        if not self.wait_line(0, lambda l: re.search(r"\|setScrollAreaHeight= [1-9]", l), 30):
            raise RuntimeError("the viewer's scene did not come up")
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

    # -- driving the viewer --------------------------------------------------

    def announce(self, host, port_text):
        self.udp.sendto(("KOLVEN,bad,1,%s,x,%s" % (host, port_text)).encode(),
                        (LOOPBACK, self.port))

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

    def wait_line(self, mark, predicate, timeout):
        def seen(viewer):
            return any(predicate(l) for l in viewer.all_lines[mark:])
        return self.viewer.wait_for(seen, timeout)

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

    def wait_rows(self, mark, rows, timeout):
        return self.wait_line(mark, lambda l: ("|# rows: %d " % rows) in l, timeout)

    def rows_seen(self, mark, rows):
        return any(("|# rows: %d " % rows) in l for l in self.lines_since(mark))

    def new_rows_lines(self, mark):
        return [l for l in self.lines_since(mark) if "|# rows: " in l]


class CaseFailure(Exception):
    pass


def has(lines, expected):
    level, text = expected
    return any(l.startswith(level) and l.endswith(text) for l in lines)


def count(lines, expected):
    level, text = expected
    return sum(1 for l in lines if l.startswith(level) and l.endswith(text))


def loud(lines):
    return [l for l in lines if not l.startswith("DEBUG|")]


# ---------------------------------------------------------------------------
# Cases. Each returns a short outcome text or raises CaseFailure; the runner
# then checks that the viewer lives and shows the next good document.


def stream_case(rig, payload_chunks, keep_picture=True, then_good=True):
    """Sends the chunks, then (on the same connection) a good document.
    Returns the log lines of the case and the peak RSS in MiB."""
    rows, good = rig.next_good()
    mark = rig.mark()
    before = rig.good_rows
    peak = [0]

    def script(connection):
        for chunk in payload_chunks():
            connection.sendall(chunk)
            peak[0] = max(peak[0], hallrig.rss_kib(rig.viewer.pid))
        if keep_picture:
            # Let the viewer read all of it before judging the picture.
            time.sleep(0.5)
            rig.wait_line(mark, lambda l: "bytes are available" in l, 5)
        if then_good:
            connection.sendall(b"\x04" + good + b"\x04")
            rig.wait_rows(mark, rows, 30)
        peak[0] = max(peak[0], hallrig.rss_kib(rig.viewer.pid))
    rig.serve(script)
    # The viewer reads to the end of the stream before it sees the close.
    rig.wait_disconnected(mark)
    lines = rig.lines_since(mark)
    shown = [l for l in lines if "|# rows: " in l]
    if keep_picture and shown and ("|# rows: %d " % rows) not in shown[0]:
        raise CaseFailure("the picture changed before the good document: %s" % shown[0])
    if then_good:
        if not rig.rows_seen(mark, rows):
            raise CaseFailure("the good document after the hostile bytes was not shown")
        rig.good_rows = rows
    elif before is not None and shown:
        raise CaseFailure("the picture changed: %s" % shown[0])
    return lines, peak[0] / 1024.0


def case_no_end_of_document_same_connection(rig):
    def chunks():
        block = b"[" + b"1," * (MIB // 2 - 1) + b"1"  # a MiB, no 0x04, no line feed
        for _ in range(100):
            yield block
    lines, peak = stream_case(rig, chunks)
    if count(lines, TOO_LARGE) != 1:
        raise CaseFailure("expected the oversize warning once, got %d" % count(lines, TOO_LARGE))
    if any(PARSING_ERROR.match(l) for l in lines):
        raise CaseFailure("the discarded document was parsed")
    return "warning once, discarded up to 0x04, next document shown; peak RSS %.0f MiB" % peak


def case_no_end_of_document_then_close(rig):
    def chunks():
        block = b"{\"a\":\"" + b"x" * (MIB - 6)
        for _ in range(100):
            yield block
    lines, peak = stream_case(rig, chunks, then_good=False)
    if count(lines, TOO_LARGE) != 1:
        raise CaseFailure("expected the oversize warning once, got %d" % count(lines, TOO_LARGE))
    return "warning once, picture kept; peak RSS %.0f MiB" % peak


def case_just_under_limit_unended(rig):
    # 60 MiB of an unfinished document, then the connection ends: the next
    # connection's first document must parse on its own.
    def chunks():
        for _ in range(60):
            yield b"{\"a\":[" + b"0," * (MIB // 2 - 4)
    lines, peak = stream_case(rig, chunks, then_good=False)
    if loud(lines):
        raise CaseFailure("unexpected lines: %s" % loud(lines)[:3])
    return "picture kept, buffer emptied at the end of the connection; peak RSS %.0f MiB" % peak


def case_binary_garbage(rig):
    rng = random.Random(99)

    def chunks():
        for _ in range(8):
            yield rng.randbytes(128 * 1024)
    lines, _ = stream_case(rig, chunks)
    errors = sum(1 for l in lines if PARSING_ERROR.match(l))
    if errors == 0:
        raise CaseFailure("no \"Parsing error: \" line")
    return "%d \"Parsing error: \" lines, picture kept" % errors


def case_deep_nesting(rig, opener, closer):
    depth = 100000

    def chunks():
        yield b"{\"dataType\":\"ranking\",\"ranking\":" + opener * depth + closer * depth + b"}"
    lines, _ = stream_case(rig, chunks)
    if not any(PARSING_ERROR.match(l) for l in lines):
        raise CaseFailure("no \"Parsing error: \" line")
    text = next(l for l in lines if PARSING_ERROR.match(l)).split("|", 3)[3]
    return "refused by the parser: %s" % text


def valid_case(rig, doc_bytes, expected_rows, expected_lines=()):
    """A valid (if absurd) document: shown as the rules say, then the next
    good document."""
    rows, good = rig.next_good()
    mark = rig.mark()

    def script(connection):
        connection.sendall(doc_bytes + b"\x04")
        if expected_rows is not None:
            rig.wait_rows(mark, expected_rows, 30)
        else:
            rig.wait_line(mark, lambda l: any(l.endswith(e[1]) for e in expected_lines), 30)
        connection.sendall(good + b"\x04")
        rig.wait_rows(mark, rows, 30)
    rig.serve(script)
    lines = rig.lines_since(mark)
    shown = [l for l in lines if "|# rows: " in l]
    if expected_rows is not None:
        if not shown or ("|# rows: %d " % expected_rows) not in shown[0]:
            raise CaseFailure("expected %d rows first, log: %s" % (expected_rows, shown[:2]))
    elif shown and ("|# rows: %d " % rows) not in shown[0]:
        raise CaseFailure("the picture changed: %s" % shown[0])
    for expected in expected_lines:
        if not has(lines, expected):
            raise CaseFailure("missing log line %r" % (expected[1],))
    if not rig.rows_seen(mark, rows):
        raise CaseFailure("the good document after it was not shown")
    rig.good_rows = rows
    rig.wait_disconnected(mark)
    return lines


def case_big_strings(rig, size, fields):
    big = "É" * (size // 2)  # two bytes of UTF-8 each
    entry = {"name": "N", "club": "C", "position": "1A", "categ": "CH", "trispot": True}
    doc = {"dataType": "position", "title": "T", "heatIndex": big,
           "archerList": [entry, {"name": "SECOND", "club": "C", "position": "1B", "categ": "CH"}]}
    for field in fields:
        if field == "title":
            doc["title"] = big
        elif field != "heatIndex":
            entry[field] = big
    valid_case(rig, json.dumps(doc, ensure_ascii=False).encode(), 3)
    return "shown (a blank row and 2 archers), next document shown"


def case_big_document_type(rig):
    big = "x" * (10 * MIB)
    valid_case(rig, json.dumps({"dataType": big}).encode(), None, (unknown_type(big),))
    return "one \"unknown document type: \" line, picture kept"


WRONG_TYPES = [
    # (document, rows it shows by the reading rules, or None with the line it logs)
    ({"dataType": "ranking", "volleyIndex": "3", "ranking": {"a": 1}, "team": [1, 2]}, 0, ()),
    ({"dataType": "ranking", "volleyIndex": 2.5, "ranking": [
        1, "x", None, [], {"runningCateg": "true", "archerList": [{}]},
        {"runningCateg": True, "cut": "1", "archerList": [
            1, None, {"archer": "x"},
            {"rank": 1, "currentRun": "no", "archer": {
                "name": 5, "club": [], "position": {}, "volleyScore": 1e300,
                "score0": "7", "total": 1.5, "shift": 9e18, "trend": -1e30}},
            {"archer": {"volleyScore": -1e300, "score0": 2147483648, "total": -2147483649}},
            {"archer": {"volleyScore": "12"}}]},
        {"runningCateg": True, "cut": 2, "archerList": [{}, {}]}],
      "team": {"": [], "b": "x", "a": [1, {"rank": "1", "name": 2, "score": 1e99}], "c": {}}},
     (2 + 6) + (2 + 2 + 1) + (2 + 2), ()),
    ({"dataType": "position", "title": 12, "archerList": {"name": "x"}}, 0, ()),
    ({"dataType": "position", "title": None,
      "archerList": [1, "x", None, True, [], {"trispot": "yes", "name": {}}]}, 1 + 6, ()),
    ({"dataType": "matches", "title": ["x"], "targetList": [
        1, None, {"target": "3", "markerList": "0", "archerList": [1, 2]},
        {"target": 1e12, "winner": 7, "tieBreak": 1, "markerList": [0, 1, "x", 2.5, None, 1e40],
         "archerList": [{"volleyList": [1, "x", 3]}, {"score": "2", "volleyList": {"a": 1}}]},
        {"archerList": [{}, {}, {}]}]}, 2 + 2 + 4 + 4 + 2, ()),
    ({"dataType": 7}, None, (unknown_type(""),)),
    ({"dataType": "Ranking"}, None, (unknown_type("Ranking"),)),
    ({}, None, (ROOT_EMPTY,)),
    ([], None, (ROOT_EMPTY,)),
    ([1, {"dataType": "ranking"}], None, (ROOT_EMPTY,)),
]


def case_wrong_types(rig):
    shown = 0
    for doc, rows, expected in WRONG_TYPES:
        try:
            valid_case(rig, json.dumps(doc).encode(), rows, expected)
        except CaseFailure as failure:
            raise CaseFailure("%s: %s" % (json.dumps(doc)[:80], failure))
        shown += rows is not None
    return "%d documents: %d shown by the reading rules, %d ignored with their log line" % (
        len(WRONG_TYPES), shown, len(WRONG_TYPES) - shown)


def announcement_case(rig, host, port_text, connects, trap=None):
    """An absurd announcement while disconnected: a failed attempt (the
    critical line) or nothing at all; then a good one must still connect."""
    mark = rig.mark()
    rig.udp.sendto(("KOLVEN,bad,1,%s,x,%s" % (host, port_text)).encode("utf-8", "surrogateescape"),
                   (LOOPBACK, rig.port))
    if connects:
        if not rig.wait_line(mark, lambda l: l.endswith(CANNOT_CONNECT[1]), 15):
            raise CaseFailure("no \"Cannot connect to KOLVEN !\" line")
        outcome = "failed attempt: \"Cannot connect to KOLVEN !\""
    else:
        # Not an announcement: dropped without a word. The listener reads
        # what is still pending at its next readiness signal only, so marker
        # announcements of a closed port follow, as a server repeats its
        # own, until one is heard. A trap on the datagram's port catches an
        # attempt it should not have caused.
        deadline = time.time() + 15
        closed = closed_port()
        while not rig.wait_line(mark, lambda l: l.endswith(CANNOT_CONNECT[1]), 0.3):
            if time.time() > deadline:
                raise CaseFailure("the marker announcements after it were not heard")
            rig.announce(LOOPBACK, closed)
        if trap is not None:
            try:
                trap.accept()
                raise CaseFailure("the datagram led to a connection")
            except BlockingIOError:
                pass
        outcome = "dropped silently"
    lines = rig.lines_since(mark)
    if rig.new_rows_lines(mark):
        raise CaseFailure("the picture changed")
    others = [l for l in loud(lines) if not (l.startswith(CANNOT_CONNECT[0]) and l.endswith(CANNOT_CONNECT[1]))]
    if others:
        raise CaseFailure("unexpected lines: %s" % others[:3])
    return outcome


def closed_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind((LOOPBACK, 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def case_port_beyond_range(rig):
    # 70000 must not reach the service on its low 16 bits (4464).
    trap = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    trap.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        trap.bind((LOOPBACK, 70000 & 0xFFFF))
        trap.listen(1)
        trap.setblocking(False)
    except OSError:
        trap.close()
        trap = None
    try:
        outcome = announcement_case(rig, LOOPBACK, "70000", True)
        if trap is not None:
            try:
                trap.accept()
                raise CaseFailure("the viewer connected to port 4464")
            except BlockingIOError:
                outcome += "; nothing reached port 4464"
    finally:
        if trap is not None:
            trap.close()
    return outcome


def listening_trap():
    trap = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    trap.bind((LOOPBACK, 0))
    trap.listen(1)
    trap.setblocking(False)
    return trap


def case_zero_byte(rig):
    trap = listening_trap()
    try:
        return announcement_case(rig, LOOPBACK + "\x00", str(trap.getsockname()[1]), False, trap)
    finally:
        trap.close()


def case_flood(rig):
    """Datagrams as fast as we can for at most 5 s (bounded count): garbage,
    zero bytes, full-size datagrams, announcements of a closed port. Then a
    good announcement must still be heard."""
    rng = random.Random(5)
    closed = closed_port()
    kinds = [
        lambda: rng.randbytes(rng.randrange(1, 200)),
        lambda: b"\x00" * 64,
        lambda: b"," * 65000,
        lambda: b"a,b,c,127.0.0.1,d," + b"9" * 40,
        lambda: ("a,b,c,%s,d,%d" % (LOOPBACK, closed)).encode(),
    ]
    mark = rig.mark()
    sent, deadline = 0, time.time() + 5
    while sent < 50000 and time.time() < deadline:
        kind = kinds[4] if sent % 100 == 0 else kinds[rng.randrange(4)]
        try:
            rig.udp.sendto(kind(), (LOOPBACK, rig.port))
        except OSError:
            pass  # a full socket buffer drops the datagram, as UDP may
        sent += 1
    attempts = sum(1 for l in rig.lines_since(mark) if l.endswith(CANNOT_CONNECT[1]))
    rig.show_good_document(timeout=60)
    lines = rig.lines_since(mark)
    others = [l for l in loud(lines) if not l.endswith(CANNOT_CONNECT[1])]
    if others:
        raise CaseFailure("unexpected lines: %s" % others[:3])
    return "%d datagrams; %d refused attempts logged by then; next announcement heard" % (
        sent, attempts)


CASES = [
    ("stream: 100 MB without 0x04, then 0x04 and a good document",
     case_no_end_of_document_same_connection),
    ("stream: 100 MB without 0x04, then the connection ends",
     case_no_end_of_document_then_close),
    ("stream: 60 MB unfinished document, then the connection ends",
     case_just_under_limit_unended),
    ("stream: 1 MB of binary garbage", case_binary_garbage),
    ("stream: arrays nested 100,000 deep", lambda r: case_deep_nesting(r, b"[", b"]")),
    ("stream: objects nested 100,000 deep", lambda r: case_deep_nesting(r, b"{\"a\":", b"}")),
    ("stream: 10 MB string in a key the display does not read",
     lambda r: case_big_strings(r, 10 * MIB, ["heatIndex"])),
    ("stream: 10 MB dataType", case_big_document_type),
    # Shown texts are cut to 1000 characters, so these no longer freeze the scene.
    ("stream: 10 MB title", lambda r: case_big_strings(r, 10 * MIB, ["title"])),
    ("stream: 10 MB archer name", lambda r: case_big_strings(r, 10 * MIB, ["name"])),
    ("stream: 100 kB title, name, club and category",
     lambda r: case_big_strings(r, 100 * 1024, ["title", "name", "club", "categ"])),
    ("stream: wrong types everywhere", case_wrong_types),
    ("announce: port 0", lambda r: announcement_case(r, LOOPBACK, "0", True)),
    ("announce: port 70000", case_port_beyond_range),
    ("announce: port -1", lambda r: announcement_case(r, LOOPBACK, "-1", True)),
    ("announce: port 99999999999", lambda r: announcement_case(r, LOOPBACK, "99999999999", False)),
    ("announce: port \" 1 \" (closed)", lambda r: announcement_case(r, LOOPBACK, " 1 ", True)),
    ("announce: empty host", lambda r: announcement_case(r, "", str(closed_port()), True)),
    # Hosts that fail before any name lookup: a label longer than 63
    # characters, characters no host name may hold.
    ("announce: host 256.1.1.1.<a 70-digit label>",
     lambda r: announcement_case(r, "256.1.1.1." + "1" * 70, "5000", True)),
    ("announce: 10 kB host of '%'", lambda r: announcement_case(r, "%" * 10240, "5000", True)),
    ("announce: ::1 on a closed port", lambda r: announcement_case(r, "::1", str(closed_port()), True)),
    ("announce: zero byte before the host's end (five fields)", case_zero_byte),
    ("discovery port: datagram flood", case_flood),
]

# Cases the display does not survive yet: run only with --known-faults, each
# on a viewer of its own, last. They take minutes and gigabytes.
KNOWN_FAULTS = []


# ---------------------------------------------------------------------------
# Cases on a viewer of their own: stored settings it starts with, and the way
# it quits. Each returns an outcome text or raises CaseFailure.

QUIT_LIMIT_S = 6.0
STACK_OVERFLOW = "Maximum call stack size exceeded"


def silent_port():
    """A loopback port that never answers: it listens, its accept queue is
    full and nobody accepts, so the kernel drops every further SYN."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind((LOOPBACK, 0))
    listener.listen(0)
    fillers = []
    for _ in range(2):
        filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        filler.setblocking(False)
        try:
            filler.connect((LOOPBACK, listener.getsockname()[1]))
        except BlockingIOError:
            pass
        fillers.append(filler)
    return listener, fillers


def quit_by_signal(rig):
    os.kill(rig.viewer.pid, signal.SIGTERM)


def quit_by_keys(rig):
    """Escape twice, as the operator quits: the first shows the banner that
    asks to confirm, the second quits."""
    window = viewer_window(rig)
    return lambda: (window.press("Escape"), window.press("Escape"), window.close())


def quit_by_close(rig):
    """The close request a window manager sends when the window is closed."""
    window = viewer_window(rig)
    return lambda: (window.request_close(), window.close())


def viewer_window(rig):
    # Imported here: only these cases need python3-xlib.
    from hallrig.xwindow import ViewerWindow
    return ViewerWindow(rig.viewer.pid)


# How the viewer is asked to quit: a name, and a function of the rig that
# makes everything ready and returns the request itself, which is timed.
QUIT_WAYS = [
    ("SIGTERM", lambda rig: lambda: quit_by_signal(rig)),
    ("Escape twice", quit_by_keys),
    ("a window close", quit_by_close),
]


def timed_quit(rig, way=QUIT_WAYS[0][1]):
    """Asks the viewer to quit in `way`: it must end with 0 within
    QUIT_LIMIT_S, timed to the viewer's own end (not xvfb-run's)."""
    request = way(rig)
    start = time.time()
    try:
        request()
    except ProcessLookupError:
        pass
    while viewer_running(rig.viewer.pid) and time.time() - start < 60:
        time.sleep(0.02)
    seconds = time.time() - start
    status = rig.viewer.terminate(timeout=30)
    if seconds > QUIT_LIMIT_S:
        raise CaseFailure("exit took %.1f s" % seconds)
    if status != 0:
        raise CaseFailure("exit status %s after %.1f s" % (status, seconds))
    return seconds


def viewer_running(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def case_quit_idle(rig, way):
    return "exit 0 in %.2f s" % timed_quit(rig, way)


def case_quit_silent_port(rig, way):
    """30 announcements of a port that never answers (a firewall dropping
    packets), then the quit while an attempt is under way."""
    listener, fillers = silent_port()
    try:
        for _ in range(30):
            rig.announce(LOOPBACK, listener.getsockname()[1])
            time.sleep(0.2)
        failed = sum(1 for l in rig.lines_since(0) if l.endswith(CANNOT_CONNECT[1]))
        seconds = timed_quit(rig, way)
    finally:
        for s in fillers + [listener]:
            s.close()
    return "%d attempts had failed by then (5 s each); exit 0 in %.2f s" % (failed, seconds)


def case_quit_connected(rig, way):
    mark = rig.mark()
    rows, doc = rig.next_good()
    server = OneShotServer(lambda c: (c.sendall(doc + b"\x04"), time.sleep(60)))
    deadline = time.time() + 20
    while not rig.rows_seen(mark, rows):
        if time.time() > deadline:
            raise CaseFailure("the document was not shown")
        rig.announce(LOOPBACK, server.port)
        time.sleep(0.3)
    seconds = timed_quit(rig, way)
    server.close()
    return "exit 0 in %.2f s" % seconds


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
                peak[0] = max(peak[0], hallrig.rss_kib(rig.viewer.pid) / 1024.0)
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


def settings_case(expected):
    """`expected`: {key: (stored text, value used)}. The viewer must start,
    warn once per key, write the value used back, scroll without a stack
    overflow and show the next good document with the row height used."""
    def case(rig):
        lines = rig.lines_since(0)
        for key, (stored, used) in expected.items():
            warning = "|Setting \"%s\": stored value \"%s\"" % (key, stored)
            found = [l for l in lines if warning in l]
            if len(found) != 1 or not found[0].endswith(", using %d" % used):
                raise CaseFailure("warning for %s: %s" % (key, found))
        if any(STACK_OVERFLOW in l for l in lines):
            raise CaseFailure(STACK_OVERFLOW)
        rows, doc = rig.next_good()
        mark = rig.mark()

        def script(connection):
            connection.sendall(doc + b"\x04")
            rig.wait_line(mark, lambda l: "|# rows: " in l, 20)
        rig.serve(script)
        shown = rig.new_rows_lines(mark)
        if not shown:
            raise CaseFailure("the document was not shown")
        height = expected.get("rowHeight", (None, 30))[1]
        if (" rowHeight: %d " % height) not in shown[-1]:
            raise CaseFailure("row height: %s" % shown[-1])
        time.sleep(3)  # a few scroll steps
        if any(STACK_OVERFLOW in l for l in rig.lines_since(0)):
            raise CaseFailure(STACK_OVERFLOW)
        conf = open(os.path.join(rig.settings, "KOLVEN", "KOLVENViewer.conf")).read()
        for key, (_, used) in expected.items():
            if "\n%s=%d\n" % (key, used) not in conf:
                raise CaseFailure("%s=%d not written back" % (key, used))
        peak = hallrig.rss_kib(rig.viewer.pid) / 1024.0
        return "started, %d warnings, values written back, %s; RSS %.0f MiB" % (
            len(expected), shown[-1].split("|")[-1].strip(), peak)
    return case


def settings_lines(expected, extra=()):
    return list(extra) + ["%s=%s" % (k, v[0]) for k, v in expected.items()]


SETTINGS_CASES = [
    ("settings: advertLineCount=100000000 with adverts on",
     {"advertLineCount": ("100000000", 31)}, ["displayAdvert=true"]),
    ("settings: advertLineCount=2147483646 with adverts on",
     {"advertLineCount": ("2147483646", 31)}, ["displayAdvert=true"]),
    ("settings: speed=0", {"speed": ("0", 100)}, []),
    ("settings: speed=fast", {"speed": ("fast", 700)}, []),
    ("settings: speed=, rowHeight=0, fontRatio=-5",
     {"speed": ("", 700), "rowHeight": ("0", 15), "fontRatio": ("-5", 30)}, []),
    ("settings: rowHeight=100000", {"rowHeight": ("100000", 150)}, []),
]

LINK_STATES = [
    ("while idle", case_quit_idle),
    ("after 30 announcements of a silent port", case_quit_silent_port),
    ("while connected", case_quit_connected),
]

OWN_VIEWER_CASES = [
    ("quit: %s %s" % (way_name, state_name), [],
     (lambda case, way: lambda rig: case(rig, way))(case, way))
    for state_name, case in LINK_STATES for way_name, way in QUIT_WAYS
] + [
    ("stream: 200 documents a second of 55 kB, then SIGTERM in a second flood", [],
     case_document_flood),
] + [(name, settings_lines(expected, extra), settings_case(expected))
     for name, expected, extra in SETTINGS_CASES]


def own_viewer_session(args, name, settings, case):
    start = time.time()
    rig = None
    try:
        rig = Rig(args, settings)
        outcome = case(rig)
        ok = True
    except CaseFailure as failure:
        outcome, ok = str(failure), False
    except Exception as error:
        outcome, ok = "%s: %s" % (type(error).__name__, error), False
    finally:
        if rig is not None:
            if rig.viewer.alive():
                rig.viewer.terminate()
            shutil.rmtree(rig.settings, ignore_errors=True)
    verdict = "ok" if ok else "FAIL"
    print("%-5s %-66s %5.1fs  %s" % (verdict, name, time.time() - start, outcome[:220]),
          flush=True)
    if not ok and rig is not None:
        for line in rig.viewer.tail(30):
            print("      " + line[:200])
    return [(name, verdict, outcome, time.time() - start)]


def session(args, cases, known_fault=False):
    """Runs `cases` on one viewer; returns [(name, verdict, outcome, seconds)].
    The verdict is "ok" or "FAIL", or for a known fault "KNOWN" (it still
    fails) or "FIXED" (it passes now: move it to CASES)."""
    rig = Rig(args)
    results = []
    if known_fault:
        watch_memory(rig, args.rss_cap)

    def record(name, ok, outcome, seconds):
        verdict = ("FIXED" if ok else "KNOWN") if known_fault else ("ok" if ok else "FAIL")
        results.append((name, verdict, outcome, seconds))
        print("%-5s %-66s %5.1fs  %s" % (verdict, name, seconds, outcome[:200]), flush=True)

    try:
        rig.show_good_document()
        for name, case in cases:
            start = time.time()
            mark = rig.mark()
            try:
                outcome = case(rig)
                if not rig.viewer.alive():
                    raise CaseFailure("the viewer died")
                rig.show_good_document()
                ok = True
            except CaseFailure as failure:
                outcome, ok = str(failure), False
            except Exception as error:  # a broken rig is a failed case too
                outcome, ok = "%s: %s" % (type(error).__name__, error), False
            record(name, ok, outcome, time.time() - start)
            if not ok:
                for line in rig.lines_since(mark)[:40]:
                    print("      " + line[:200])
            if not rig.viewer.alive():
                break
    finally:
        status = rig.viewer.terminate() if rig.viewer.alive() else rig.viewer.process.poll()
        shutil.rmtree(rig.settings, ignore_errors=True)
    if status != 0:
        record("quit on SIGTERM afterwards", False, "exit status %s" % status, 0)
    if any(r[1] == "FAIL" for r in results):
        print("\nlast lines of the viewer's log:")
        for line in rig.viewer.tail(30):
            print("  " + line[:300])
    return results


def watch_memory(rig, cap_mib):
    """Kills the viewer of a known-fault case above `cap_mib` of resident
    memory, before it takes the machine with it."""
    def watch():
        while rig.viewer.alive():
            try:
                rss = hallrig.rss_kib(rig.viewer.pid) / 1024.0
            except OSError:
                return
            if rss > cap_mib:
                print("      viewer killed at %.0f MiB of resident memory" % rss, flush=True)
                rig.viewer.kill()
                return
            time.sleep(0.5)
    threading.Thread(target=watch, daemon=True).start()


def run(args):
    def chosen(table):
        return [(n, c) for n, c in table if not args.only or args.only in n]
    results = []
    cases = chosen(CASES)
    if cases:
        results += session(args, cases)
    for name, settings, case in OWN_VIEWER_CASES:
        if not args.only or args.only in name:
            results += own_viewer_session(args, name, settings, case)
    if args.known_faults:
        for case in chosen(KNOWN_FAULTS):
            results += session(args, [case], known_fault=True)
    failed = [r for r in results if r[1] == "FAIL"]
    known = [r for r in results if r[1] == "KNOWN"]
    print("RESULT: %s (%d cases, %d failed, %d known faults)"
          % ("PASS" if not failed else "FAIL", len(results), len(failed), len(known)))
    return not failed


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--viewer", default=hallrig.DEFAULT_VIEWER)
    p.add_argument("--only", help="run only the cases whose name holds this text")
    p.add_argument("--known-faults", action="store_true",
                   help="also run the cases of known faults (minutes, gigabytes of memory)")
    p.add_argument("--rss-cap", type=float, default=6144,
                   help="MiB of resident memory at which a known-fault case's viewer is killed")
    p.add_argument("--no-netns", action="store_true",
                   help="stay in the current network namespace")
    args = p.parse_args()
    if not os.access(args.viewer, os.X_OK):
        sys.exit("badinput: %s is not built" % args.viewer)
    own = not args.no_netns and hallrig.enter_own_network_namespace("KOLVEN_HALL_NETNS")
    print("network namespace of its own: %s" % ("yes" if own else "no"))
    hallrig.stop_on_signals()
    sys.exit(0 if run(args) else 1)


if __name__ == "__main__":
    main()
