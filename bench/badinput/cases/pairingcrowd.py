"""A crowd of hostile devices against the pairing and the page's slots, each
device a loopback address of its own, the organiser at the display's
keyboard: a device that asks just before the organiser's phone, devices
asking all the time while the organiser types, a crowd filling the table of
requests, and crowds holding connections. Each case prints its figures."""

import json
import socket
import threading
import time

from cases.remotepage import (PORT, STORED, answer, remote_lines, request, request_bytes,
                              status_of, trickle_headers, wait_served)
from loopback import LOOPBACK
from rig import CaseFailure

PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 Chrome/120.0 "
               "Mobile Safari/537.36")


def call(source, path, body):
    """A POST of the page from `source` with a phone's browser name: its
    status and JSON body ({} when there is none)."""
    received = answer(source, request_bytes("POST", path, json.dumps(body).encode(),
                                            "User-Agent: %s\r\n" % PHONE_AGENT))
    payload = received.partition(b"\r\n\r\n")[2]
    try:
        return status_of(received), json.loads(payload or b"{}")
    except ValueError:
        return status_of(received), {}


def ask(source):
    """Asks to pair from `source`: (status, ticket, code)."""
    status, body = call(source, "/api/pair/request", {})
    return status, body.get("request"), body.get("code")


def paired(source, ticket):
    return call(source, "/api/pair", {"request": ticket})[0] == 200


def paired_within(source, ticket, seconds=5):
    """Whether the device at `source` is paired by its request `ticket`
    within `seconds`, asking every 0.2 s."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if paired(source, ticket):
            return True
        time.sleep(0.2)
    return False


def keyboard(rig):
    # Imported here: only these cases need python3-xlib.
    from hallrig.xwindow import ViewerWindow
    return ViewerWindow(rig.viewer.pid)


def type_code(window, code):
    for digit in code:
        window.press(digit)
    window.press("Return")


def race(rig):
    """A device asks 50 ms before the organiser's phone, with the same
    browser; the band shows it. The organiser presses Return without a code,
    then types the phone's code and Return: only the phone is paired."""
    wait_served(rig)
    window = keyboard(rig)
    try:
        status, hostile, _ = ask("127.0.0.61")
        time.sleep(0.05)
        phone_status, phone, code = ask("127.0.0.62")
        if status != 202 or phone_status != 202:
            raise CaseFailure("requests answered %d and %d" % (status, phone_status))
        time.sleep(1)
        window.press("Return")
        window.press("KP_Enter")
        time.sleep(1)
        bare = sum(paired(source, ticket)
                   for source, ticket in (("127.0.0.61", hostile), ("127.0.0.62", phone)))
        type_code(window, code)
        phone_paired = paired_within("127.0.0.62", phone)
        hostile_paired = paired("127.0.0.61", hostile)
    finally:
        window.close()
    figures = ("Return alone paired %d of 2 devices; the phone's code paired the phone: %s, "
               "the device that asked first: %s" % (bare, phone_paired, hostile_paired))
    if bare or not phone_paired or hostile_paired:
        raise CaseFailure(figures)
    return figures


def guard_trickle(rig):
    """Other devices ask twice a second, each within its limits, while the
    organiser, panel open, pairs four phones in turn by typing each code 2 s
    after the phone asked."""
    wait_served(rig)
    window = keyboard(rig)
    stop = threading.Event()
    asked = [0]

    def trickle():
        n = 0
        while not stop.is_set():
            ask("127.0.0.%d" % (70 + n % 20))
            asked[0] += 1
            n += 1
            stop.wait(0.5)

    thread = threading.Thread(target=trickle, daemon=True)
    try:
        window.press("x")  # the panel: the organiser is at the display
        thread.start()
        accepted = 0
        for turn in range(4):
            source = "127.0.0.%d" % (100 + turn)
            status, ticket, code = ask(source)
            if status != 202:
                continue
            time.sleep(2)
            type_code(window, code)
            accepted += paired_within(source, ticket)
    finally:
        stop.set()
        thread.join(10)
        window.close()
    figures = "phones paired %d of 4 while %d other requests arrived" % (accepted, asked[0])
    if accepted < 4:
        raise CaseFailure(figures)
    return figures


def table_flood(rig):
    """Twenty addresses ask every 5 s for 40 s; the organiser's phone asks
    once at 10 s, then every 5 s until it has a waiting request. A full table
    is logged at most once a minute; the flood over, a new device gets in."""
    wait_served(rig)
    mark = rig.mark()
    stop = threading.Event()
    counts = {}
    lock = threading.Lock()

    def flooder(source):
        while not stop.is_set():
            status = ask(source)[0]
            with lock:
                counts[status] = counts.get(status, 0) + 1
            stop.wait(5)

    threads = [threading.Thread(target=flooder, args=("127.0.0.%d" % (120 + i),), daemon=True)
               for i in range(20)]
    start = time.time()
    for thread in threads:
        thread.start()
    time.sleep(10)
    tries, waited = 0, None
    asked_at = time.time()
    while waited is None and time.time() - asked_at < 60:
        tries += 1
        if ask("127.0.0.150")[0] == 202:
            waited = time.time() - asked_at
            break
        time.sleep(5)
    time.sleep(max(0, 40 - (time.time() - start)))
    stop.set()
    for thread in threads:
        thread.join(10)
    after = ask("127.0.0.151")[0]
    full_lines = [l for l in remote_lines(rig, mark) if "requests already wait" in l]
    figures = ("phone's request waiting after %s (%d tries); flood answered %s; "
               "%d log lines of a full table in %.0f s; a new device after the flood got %d"
               % ("%.1f s" % waited if waited is not None else "never", tries,
                  ", ".join("%d x%d" % item for item in sorted(counts.items())),
                  len(full_lines), time.time() - start, after))
    if waited is None or waited > 60 or len(full_lines) > 2 or after != 202:
        raise CaseFailure(figures)
    return figures


def probe(source, count=3, timeout=3):
    """A fresh device asks for the page `count` times, 1 s apart: how many
    were answered within `timeout`."""
    answered = 0
    for _ in range(count):
        if request(source, "GET", "/", timeout=timeout) == 200:
            answered += 1
        time.sleep(1)
    return answered


def crowd_probe(rig, client, addresses, per_address):
    """Runs `client(source, stop)` on `per_address` threads for each of
    `addresses` addresses, then probes from a fresh one."""
    wait_served(rig)
    stop = threading.Event()
    threads = [threading.Thread(target=client, args=("127.0.1.%d" % (a + 1), stop), daemon=True)
               for a in range(addresses) for _ in range(per_address)]
    for thread in threads:
        thread.start()
    time.sleep(3)
    answered = probe("127.0.0.160")
    stop.set()
    for thread in threads:
        thread.join(10)
    return answered


def keep_alive_holders(rig):
    """Sixteen addresses hold four keep-alive connections each, sending a
    legal GET /api/state every 3 s on each and reconnecting when closed; a
    fresh device must be answered in at least 2 of 3 probes (3 s each)."""
    served = [0]

    def holder(source, stop):
        while not stop.is_set():
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.settimeout(3)
            try:
                sock.bind((source, 0))
                sock.connect((LOOPBACK, PORT))
                while not stop.is_set():
                    sock.sendall(b"GET /api/state HTTP/1.1\r\nHost: %s:%d\r\n\r\n"
                                 % (LOOPBACK.encode(), PORT))
                    if not sock.recv(65536):
                        break
                    served[0] += 1
                    stop.wait(3)
            except OSError:
                pass
            finally:
                sock.close()
            stop.wait(0.2)

    answered = crowd_probe(rig, holder, 16, 4)
    figures = "fresh device answered %d of 3; the holders' requests answered %d" % (
        answered, served[0])
    if answered < 2:
        raise CaseFailure(figures)
    return figures


def slow_crowd(rig):
    """Twenty addresses, four connections each, trickle their headers a byte
    a second and reconnect when cut; a fresh device must be answered in at
    least 2 of 3 probes (3 s each)."""
    cuts = [0]

    def trickler(source, stop):
        while not stop.is_set():
            trickle_headers(source, lambda: not stop.is_set())
            cuts[0] += 1
            stop.wait(0.1)

    answered = crowd_probe(rig, trickler, 20, 4)
    figures = "fresh device answered %d of 3; slow connections closed or refused %d times" % (
        answered, cuts[0])
    if answered < 2:
        raise CaseFailure(figures)
    return figures


CASES = [
    ("pairing: a device asks 50 ms before the phone, Return alone", STORED, race),
    ("pairing: requests twice a second while the organiser types", STORED, guard_trickle),
    ("pairing: 20 addresses fill the table, the phone asks", STORED, table_flood),
    ("remote: 16 addresses hold keep-alive connections, a fresh device", STORED,
     keep_alive_holders),
    ("remote: 20 addresses trickle headers and reconnect, a fresh device", STORED, slow_crowd),
]
