"""Hostile datagrams on the discovery port: absurd ports and hosts, a zero
byte, a flood. A bad announcement ends in a refused attempt or in nothing at
all; a good one must still be heard afterwards."""

import random
import time

from loglines import CANNOT_CONNECT, loud
from loopback import LOOPBACK, closed_port, listening_trap
from rig import CaseFailure


def announcement_case(rig, host, port_text, connects, trap=None):
    """An absurd announcement while disconnected: a failed attempt (the
    critical line) or nothing at all; then a good one must still connect."""
    mark = rig.mark()
    rig.send_datagram(("KOLVEN,bad,1,%s,x,%s" % (host, port_text))
                      .encode("utf-8", "surrogateescape"))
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


def case_port_beyond_range(rig):
    # 70000 must not reach the service on its low 16 bits (4464).
    trap = listening_trap(70000 & 0xFFFF)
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
            rig.send_datagram(kind())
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


# (name, case): the cases run one after the other on one viewer.
CASES = [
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
