"""kolven-viewer under Xvfb with a settings folder of its own, its log read
as it comes."""

import os
import re
import signal
import subprocess
import threading
import time

from hallrig import link, procfs
from hallrig.process import LineReader

ROWS_LINE = re.compile(r"\|# rows: (\d+) ")


class Viewer:
    """kolven-viewer under xvfb-run at 1920x1080; its log is parsed as it
    comes, nothing is kept but counters, the last row count and the lines
    above debug level (all of them with `keep_all`)."""

    def __init__(self, binary, settings_home, keep_all=False, wrap=(), env=None):
        self.lock = threading.Lock()
        self.all_lines = [] if keep_all else None
        self.rows = None
        self.rows_lines = 0
        self.connected = 0
        self.lines = 0
        self.loud = []  # WARNING, CRITICAL and FATAL lines
        # The rigs follow the display by its detailed (debug) lines.
        extra = env or {}
        env = dict(os.environ, XDG_CONFIG_HOME=settings_home, KOLVEN_LOG="debug")
        env.update(extra)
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
        self.pid = self._find_viewer_pid(binary, wrap)

    def _find_viewer_pid(self, binary, wrap, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for pid in procfs.descendants(self.process.pid):
                if self._is_viewer(pid, binary, wrap):
                    return pid
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        raise RuntimeError("kolven-viewer did not start:\n" + "\n".join(self.reader.tail))

    @staticmethod
    def _is_viewer(pid, binary, wrap):
        if procfs.comm(pid) == os.path.basename(binary)[:15]:
            return True
        # An emulator (qemu-aarch64-static) keeps its own name: there the
        # viewer is the emulator's process that runs the binary.
        argv = procfs.argv(pid)
        return (bool(wrap) and len(argv) > 1 and binary in argv[1:]
                and os.path.basename(argv[0]) == os.path.basename(wrap[0]))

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
        elif not line.startswith(("DEBUG|", "INFO|")):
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
        """The UDP port the viewer listens on: the first discovery port, or
        the second when another program holds the first."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            bound = procfs.udp_ports_of(self.pid)
            for port in link.discovery_ports():
                if port in bound:
                    return port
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
