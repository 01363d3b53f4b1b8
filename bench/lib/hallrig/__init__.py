"""Shared rig of the hall scripts (soak, hostile input, package check,
scrolling benchmark): results documents of every type, a network namespace
of their own, the viewer under Xvfb with its own settings folder,
kolven-feed, and the readers of their output and of /proc.

Standard library only: the scripts run on a bare hall PC as well as in CI.
Scripts put this folder's parent (bench/lib) on their path; shell scripts
reach the same functions through `python3 -m hallrig` (see __main__.py).
"""

import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from collections import deque

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DEFAULT_VIEWER = os.path.join(ROOT, "build", "src", "kolven-viewer")
DEFAULT_FEED = os.path.join(ROOT, "build", "tools", "feed", "kolven-feed")

# Rows of the advert block for advertLineCount 5: three blank rows, the advert
# row and two blank rows. The scripts write that count into the settings.
ADVERT_LINE_COUNT = 5
ADVERT_ROWS = ADVERT_LINE_COUNT + 1

DISCOVERY_PORTS = (5433, 5434)

ROWS_LINE = re.compile(r"\|# rows: (\d+) ")


# ---------------------------------------------------------------------------
# Documents


def _name(rng, index):
    first = ["Anne", "Louis", "Chloé", "Mathis", "Inès", "Hugo", "Léa", "Noé"]
    last = ["Marchand", "Perrin", "Fabre", "Lemoine", "Rivière", "Garnier"]
    return "%s %s %d" % (rng.choice(last).upper(), rng.choice(first), index)


def ranking_document(rng, categories, archers, teams_per_categ, volley):
    """A ranking with `categories` running categories of `archers` archers,
    each with a cut line, one category not being shot, and four team
    categories of `teams_per_categ` teams (none when 0). Returns (doc, rows)."""
    ranking = []
    rows = 0
    for c in range(categories):
        archer_list = []
        for a in range(archers):
            archer_list.append({
                "rank": str(a + 1) if a % 37 else "--",
                "currentRun": a % 5 != 0,
                "archer": {
                    "name": _name(rng, a),
                    "club": "Compagnie d'arc %d" % rng.randrange(400),
                    "position": "%d%s" % (a // 4 + 1, "ABCD"[a % 4]),
                    "volleyScore": rng.randrange(31),
                    "score0": rng.randrange(600),
                    "total": rng.randrange(1200),
                    "shift": rng.randrange(-5, 6),
                    "trend": rng.randrange(-2, 3),
                },
            })
        cut = archers // 2
        ranking.append({"categName": "Catégorie %d" % c, "runningCateg": True,
                        "cut": cut, "archerList": archer_list})
        rows += 2 + archers + (1 if 0 < cut <= archers else 0)
    # A category that is not being shot is left out of the picture.
    ranking.append({"categName": "Hors tir", "runningCateg": False,
                    "archerList": [{"rank": "1", "archer": {"name": "X"}}]})
    doc = {"dataType": "ranking", "volleyIndex": volley, "heatIndex": 1, "ranking": ranking}
    if teams_per_categ > 0:
        team = {}
        for t in range(4):
            team["Équipes %d" % t] = [
                {"rank": i + 1, "name": "Équipe %d-%d" % (t, i), "score": rng.randrange(1800)}
                for i in range(teams_per_categ)]
            rows += 2 + teams_per_categ
        doc["team"] = team
    return doc, rows


def position_document(rng, archers, title):
    archer_list = [{
        "name": _name(rng, a),
        "club": "Compagnie d'arc %d" % rng.randrange(400),
        "position": "%d%s" % (a // 4 + 1, "ABCD"[a % 4]),
        "categ": "Catégorie %d" % (a % 12),
        "trispot": a % 3 == 0,
    } for a in range(archers)]
    # A target list starts with a blank row, then one row an archer.
    return {"dataType": "position", "title": title, "archerList": archer_list}, (
        1 + archers if archers else 0)


def matches_document(rng, targets, title):
    target_list = []
    for t in range(targets):
        volleys = rng.randrange(3, 6)
        target_list.append({
            "target": t + 1,
            "categ": "Catégorie %d" % (t % 9),
            "markerList": [rng.randrange(3) for _ in range(volleys)],
            "winner": rng.randrange(-1, 2),
            "tieBreak": t % 7 == 0,
            "archerList": [{
                "name": _name(rng, 2 * t + i),
                "initialRank": 2 * t + i + 1,
                "score": rng.randrange(7),
                "volleyList": [rng.randrange(31) for _ in range(volleys)] + [-1],
            } for i in range(2)],
        })
    return {"dataType": "matches", "title": title, "targetList": target_list}, 4 * targets


def write_document(folder, name, doc):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        # Line feeds between the entries, as a results server lays them out.
        json.dump(doc, out, ensure_ascii=False, indent=1)
    return path


def rotation(folder, scale=1.0, seed=4242):
    """Writes a rotation of large documents of every type into `folder`,
    played in name order. Returns {file name: result rows}; every document
    has a row count of its own so that the log tells which one is shown."""
    rng = random.Random(seed)
    s = lambda n: max(1, int(n * scale))
    plan = [
        ("01-ranking.json", ranking_document(rng, s(12), s(250), s(40), 3)),
        ("02-position.json", position_document(rng, s(3000) + 1, "DEPART 2")),
        ("03-matches.json", matches_document(rng, s(700) + 1, "1/32 FINALE")),
        ("04-ranking.json", ranking_document(rng, s(20), s(180) + 1, s(25), 7)),
        ("05-position.json", position_document(rng, s(1200) + 3, "DEPART 3")),
        ("06-matches.json", matches_document(rng, s(300) + 3, "1/16 FINALE")),
    ]
    rows = {}
    for name, (doc, count) in plan:
        write_document(folder, name, doc)
        rows[name] = count
    if len(set(rows.values())) != len(rows):
        raise RuntimeError("two documents of the rotation have the same row count")
    return rows


# ---------------------------------------------------------------------------
# Isolation


def can_unshare_network():
    """True when this user may make a network namespace of its own (user
    namespaces allowed, unshare and ip installed)."""
    if not shutil.which("unshare") or not shutil.which("ip"):
        return False
    return subprocess.call(["unshare", "-rn", "true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL) == 0


def exec_in_own_network_namespace(command, marker):
    """Replaces this process by `command` in a network namespace of its own,
    with loopback only, and `marker` set to 1 in its environment so that it
    knows where it runs. Returns False, and runs nothing, when that is not
    allowed here."""
    if not can_unshare_network():
        return False
    env = dict(os.environ, **{marker: "1"})
    os.execvpe("unshare", ["unshare", "-rn", "sh", "-c", 'ip link set lo up && exec "$0" "$@"']
               + list(command), env)


def enter_own_network_namespace(marker):
    """Re-runs the calling script in a network namespace of its own, with
    loopback only, when user namespaces are allowed: the UDP discovery ports
    are then ours alone (tests or displays running beside us neither hear our
    announcements nor make our viewer connect elsewhere), and no packet can
    leave the machine. Returns False when staying where we are."""
    if os.environ.get(marker):
        return os.environ[marker] == "1"
    return exec_in_own_network_namespace([sys.executable] + sys.argv, marker)


def stop_on_signals():
    """SIGTERM (and SIGINT, which a background job ignores) end the run
    through the normal clean-up: the viewer and the feed are stopped."""
    def interrupt(signum, frame):
        raise KeyboardInterrupt("signal %d" % signum)
    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGINT, interrupt)


# ---------------------------------------------------------------------------
# Settings


def isolated_settings(display_advert):
    """A settings folder of our own (XDG_CONFIG_HOME) so that the run never
    reads nor writes the operator's settings."""
    home = tempfile.mkdtemp(prefix="kolven-hall-")
    folder = os.path.join(home, "KOLVEN")
    os.makedirs(folder)
    with open(os.path.join(folder, "KOLVENViewer.conf"), "w") as conf:
        conf.write("[General]\n")
        conf.write("displayAdvert=%s\n" % ("true" if display_advert else "false"))
        conf.write("advertLineCount=%d\n" % ADVERT_LINE_COUNT)
    return home


# ---------------------------------------------------------------------------
# Processes


class LineReader(threading.Thread):
    """Reads a pipe line by line; keeps a tail and hands each line to
    `on_line` (under a lock shared with the caller)."""

    def __init__(self, stream, on_line, lock, keep=400):
        super().__init__(daemon=True)
        self.stream = stream
        self.on_line = on_line
        self.lock = lock
        self.tail = deque(maxlen=keep)

    def run(self):
        for raw in iter(self.stream.readline, b""):
            line = raw.decode("utf-8", "replace").rstrip("\n")
            with self.lock:
                self.tail.append(line)
                self.on_line(line)


class Viewer:
    """kolven-viewer under xvfb-run at 1920x1080; its log is parsed as it
    comes, nothing is kept but counters, the last row count and the lines
    above debug level."""

    def __init__(self, binary, settings_home, keep_all=False, wrap=()):
        self.lock = threading.Lock()
        self.all_lines = [] if keep_all else None
        self.rows = None
        self.rows_lines = 0
        self.connected = 0
        self.lines = 0
        self.loud = []  # WARNING, CRITICAL and FATAL lines
        env = dict(os.environ, XDG_CONFIG_HOME=settings_home)
        env.pop("QT_QPA_PLATFORM", None)
        if not env.get("XDG_RUNTIME_DIR"):
            # Qt warns without one (root, CI containers): give it a private one.
            runtime = os.path.join(settings_home, "runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            env["XDG_RUNTIME_DIR"] = runtime
        self.process = subprocess.Popen(
            ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", *wrap, binary],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
            start_new_session=True)
        self.reader = LineReader(self.process.stdout, self._line, self.lock)
        self.reader.start()
        self.pid = self._find_viewer_pid(os.path.basename(binary))

    def _find_viewer_pid(self, name, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for pid in _descendants(self.process.pid):
                if _comm(pid) == name[:15]:
                    return pid
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        raise RuntimeError("kolven-viewer did not start:\n" + "\n".join(self.reader.tail))

    def _line(self, line):
        self.lines += 1
        if self.all_lines is not None:
            self.all_lines.append(line)
        match = ROWS_LINE.search(line)
        if match:
            self.rows = int(match.group(1))
            self.rows_lines += 1
        elif line.endswith("|Connected to KOLVEN"):
            self.connected += 1
        elif not line.startswith("DEBUG|"):
            self.loud.append(line)

    def snapshot(self):
        with self.lock:
            return dict(rows=self.rows, rows_lines=self.rows_lines,
                        connected=self.connected, lines=self.lines,
                        loud=list(self.loud))

    def tail(self, count=60):
        with self.lock:
            return list(self.reader.tail)[-count:]

    def alive(self):
        return self.process.poll() is None and os.path.exists("/proc/%d" % self.pid)

    def wait_for(self, predicate, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            with self.lock:
                if predicate(self):
                    return True
            if not self.alive():
                return False
            time.sleep(0.05)
        with self.lock:
            return predicate(self)

    def discovery_port(self, timeout=60):
        """The UDP port the viewer listens on: 5433, or 5434 when another
        program holds 5433."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            ports = udp_ports_of(self.pid) & set(DISCOVERY_PORTS)
            if ports:
                return min(ports)
            time.sleep(0.1)
        raise RuntimeError("kolven-viewer bound no discovery port")

    def terminate(self, timeout=30):
        """SIGTERM to the viewer itself: its quit chain must end it with 0."""
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            return None
        self.reader.join(5)
        return status

    def kill(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


class Feed:
    """kolven-feed on 127.0.0.1, announcing to 127.0.0.1 on `announce_port`."""

    def __init__(self, binary, paths, interval_ms, announce_port, once=False,
                 announce_interval_ms=250):
        self.lock = threading.Lock()
        self.sent = []
        self.viewers = 0
        args = [binary, "--interval", str(interval_ms), "--listen", "127.0.0.1",
                "--host", "127.0.0.1", "--announce-to", "127.0.0.1",
                "--announce-port", str(announce_port),
                "--announce-interval", str(announce_interval_ms)]
        if once:
            args.append("--once")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.process = subprocess.Popen(args + list(paths), stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, env=env)
        self.reader = LineReader(self.process.stdout, self._line, self.lock, keep=50)
        self.reader.start()

    def _line(self, line):
        if line.startswith("sent "):
            self.sent.append(line.split(" ")[1])
            del self.sent[:-10]
        elif line.startswith("viewer connected"):
            self.viewers += 1

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(5)


# ---------------------------------------------------------------------------
# /proc


def _comm(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return ""


def _descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of stat(5); fields[0] is field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def udp_ports_of(pid):
    inodes = set()
    try:
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except OSError:
        return set()
    ports = set()
    for table in ("/proc/net/udp", "/proc/net/udp6"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    fields = line.split()
                    if fields[9] in inodes:
                        ports.add(int(fields[1].rsplit(":", 1)[1], 16))
        except OSError:
            pass
    return ports


def linear_fit(points):
    """Least-squares slope and intercept of [(x, y)]."""
    n = len(points)
    if n < 2:
        return 0.0, points[0][1] if points else 0.0
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    if sxx == 0:
        return 0.0, my
    slope = sum((x - mx) * (y - my) for x, y in points) / sxx
    return slope, my - slope * mx
