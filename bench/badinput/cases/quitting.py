"""The viewer asked to quit in every way an operator or the system asks, in
every state of its link: it must end with status 0 within QUIT_LIMIT_S."""

import os
import signal
import time

from hallrig import procfs
from loglines import CANNOT_CONNECT
from loopback import LOOPBACK, OneShotServer, silent_port
from rig import CaseFailure

QUIT_LIMIT_S = 6.0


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
    while procfs.running(rig.viewer.pid) and time.time() - start < 60:
        time.sleep(0.02)
    seconds = time.time() - start
    status = rig.viewer.terminate(timeout=30)
    if seconds > QUIT_LIMIT_S:
        raise CaseFailure("exit took %.1f s" % seconds)
    if status != 0:
        raise CaseFailure("exit status %s after %.1f s" % (status, seconds))
    return seconds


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


LINK_STATES = [
    ("while idle", case_quit_idle),
    ("after 30 announcements of a silent port", case_quit_silent_port),
    ("while connected", case_quit_connected),
]

# (name, stored settings, case): each case on a viewer of its own.
CASES = [
    ("quit: %s %s" % (way_name, state_name), None,
     (lambda case, way: lambda rig: case(rig, way))(case, way))
    for state_name, case in LINK_STATES for way_name, way in QUIT_WAYS
]
