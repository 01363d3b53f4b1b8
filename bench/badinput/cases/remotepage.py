"""The remote page under attack from devices of the hall network, each
device a loopback address of its own: clients that trickle their headers,
a flood of connections, and a device that keeps asking to pair. Each case
prints its figures."""

import socket
import threading
import time

from loopback import LOOPBACK, closed_port
from rig import CaseFailure

# The page's port, stored in each case's settings.
PORT = closed_port()
STORED = {"remotePort": str(PORT)}


def request(source, method, path, body=b"", timeout=5.0, headers=""):
    """One request from the loopback address `source`, with the header lines
    `headers` besides the usual ones; its status, or 0 when the connection
    was refused, closed or timed out without an answer."""
    return status_of(answer(source, request_bytes(method, path, body, headers), timeout))


def request_bytes(method, path, body=b"", headers=""):
    head = "%s %s HTTP/1.1\r\nHost: %s:%d\r\nConnection: close\r\n%s" % (
        method, path, LOOPBACK, PORT, headers)
    if method == "POST":
        head += ("Origin: http://%s:%d\r\nContent-Type: application/json\r\n"
                 "Content-Length: %d\r\n" % (LOOPBACK, PORT, len(body)))
    return head.encode() + b"\r\n" + body


def exchange(source, data, timeout=5.0):
    """Sends `data` as it is from `source`; the answer's status, or 0."""
    return status_of(answer(source, data, timeout))


def answer(source, data, timeout=5.0):
    """Sends `data` as it is from `source`; the whole answer, or b"" when
    there is none (refused, timed out, or not HTTP)."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(timeout)
    received = b""
    try:
        sock.bind((source, 0))
        sock.connect((LOOPBACK, PORT))
        sock.sendall(data)
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                break
            received += chunk
    except OSError:
        return b""
    finally:
        sock.close()
    return received if received.startswith(b"HTTP/1.") else b""


def status_of(received):
    """The status of an answer, or 0."""
    try:
        return int(received.split(b" ", 2)[1]) if received else 0
    except (ValueError, IndexError):
        return 0


def trickle_headers(source, going):
    """A connection from `source` that sends its headers a byte a second for
    as long as `going()` says, or until the display closes it."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(1.0)
    try:
        sock.bind((source, 0))
        sock.connect((LOOPBACK, PORT))
        sock.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")
        while going():
            try:
                if sock.recv(1) == b"":
                    break  # closed by the display
            except socket.timeout:
                pass
            sock.sendall(b"x")
    except OSError:
        pass
    finally:
        sock.close()


def wait_served(rig):
    if not rig.wait_line(0, lambda l: "Remote page served on port %d" % PORT in l, 20):
        raise CaseFailure("the remote page was not served on port %d" % PORT)


def remote_lines(rig, mark):
    return [l for l in rig.lines_since(mark) if "Remote page:" in l]


def slow_headers(rig):
    """64 connections from 4 addresses, each sending a byte of its headers
    every second (never idle long enough to be dropped), for 25 s; a fresh
    device asks for the page every 0.5 s meanwhile."""
    wait_served(rig)
    held = []
    admitted = [0]
    lock = threading.Lock()

    def slow_client(source):
        start = time.time()
        trickle_headers(source, lambda: time.time() - start < 25)
        seconds = time.time() - start
        with lock:
            held.append(seconds)
            if seconds > 1.5:
                admitted[0] += 1

    threads = [threading.Thread(target=slow_client, args=("127.0.0.%d" % (11 + i % 4),),
                                daemon=True) for i in range(64)]
    for thread in threads:
        thread.start()
    time.sleep(1)
    asked = answered = 0
    end = time.time() + 20
    while time.time() < end:
        asked += 1
        if request("127.0.0.50", "GET", "/", timeout=3) == 200:
            answered += 1
        time.sleep(0.5)
    for thread in threads:
        thread.join(30)
    longest = max(held) if held else 0
    figures = ("fresh device answered %d of %d; slow connections kept %d of 64, "
               "held at most %.1f s" % (answered, asked, admitted[0], longest))
    if answered < asked:
        raise CaseFailure(figures)
    if longest > 13:
        raise CaseFailure(figures + " (more than the request's 10 s)")
    return figures


def connection_flood(rig):
    """One address holds its 4 connections and opens new ones as fast as it
    can for 10 s: every one is refused, and the log must stay quiet."""
    wait_served(rig)
    mark = rig.mark()
    source = "127.0.0.21"
    held = []
    for _ in range(4):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind((source, 0))
        sock.connect((LOOPBACK, PORT))
        held.append(sock)
    attempts = 0
    end = time.time() + 10
    while time.time() < end:
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            sock.bind((source, 0))
            sock.connect((LOOPBACK, PORT))
            attempts += 1
        except OSError:
            pass
        finally:
            sock.close()
    for sock in held:
        sock.close()
    fresh = request("127.0.0.51", "GET", "/")
    lines = remote_lines(rig, mark)
    figures = "%d connections in 10 s, %d log lines; a fresh device got %d" % (
        attempts, len(lines), fresh)
    if len(lines) > 5 or fresh != 200:
        raise CaseFailure(figures)
    return figures


def pairing_lock(rig):
    """A device asks to pair every 0.2 s for 30 s; the organiser, from
    another address, asks every 6 s meanwhile and must never be refused."""
    wait_served(rig)
    counts = {}
    stop = threading.Event()

    def attacker():
        while not stop.is_set():
            status = request("127.0.0.31", "POST", "/api/pair/request", b"{}")
            counts[status] = counts.get(status, 0) + 1
            time.sleep(0.2)

    thread = threading.Thread(target=attacker, daemon=True)
    thread.start()
    asked = taken = 0
    end = time.time() + 30
    while time.time() < end:
        asked += 1
        if request("127.0.0.32", "POST", "/api/pair/request", b"{}") == 202:
            taken += 1
        time.sleep(6)
    stop.set()
    thread.join(10)
    figures = ("organiser's requests taken %d of %d; the other device's %d taken, "
               "%d refused as too soon" % (taken, asked, counts.get(202, 0), counts.get(429, 0)))
    if taken < asked:
        raise CaseFailure(figures)
    return figures


def forged_requests(rig):
    """What a page of another site, or a device naming another host, sends:
    each is refused, and the page is still served to an honest device."""
    wait_served(rig)
    here = "%s:%d" % (LOOPBACK, PORT)
    settings = b'{"speed": 100}'
    forged = [
        ("a Host of another name", 403,
         b"GET /api/state HTTP/1.1\r\nHost: results.example:%d\r\nConnection: close\r\n\r\n" % PORT),
        ("a change from another site's page", 403,
         b"POST /api/settings HTTP/1.1\r\nConnection: close\r\nHost: " + here.encode()
         + b"\r\nOrigin: http://results.example\r\nContent-Type: application/json"
         b"\r\nContent-Length: %d\r\n\r\n" % len(settings) + settings),
        ("a body announced at 100 MB", 413,
         b"POST /api/settings HTTP/1.1\r\nConnection: close\r\nHost: " + here.encode()
         + b"\r\nOrigin: http://" + here.encode()
         + b"\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n{"),
    ]
    seen = []
    for what, expected, data in forged:
        status = exchange("127.0.0.41", data)
        seen.append("%s: %d" % (what, status))
        if status != expected:
            raise CaseFailure("%s answered %d, not %d" % (what, status, expected))
    if request("127.0.0.42", "GET", "/") != 200:
        raise CaseFailure("the page was not served after the forged requests")
    return "; ".join(seen)


CASES = [
    ("remote: 64 slow-header connections, a fresh device meanwhile", STORED, slow_headers),
    ("remote: connection flood from one address", STORED, connection_flood),
    ("remote: a device asking to pair every 0.2 s", STORED, pairing_lock),
    ("remote: forged Host, Origin and body size", STORED, forged_requests),
]
