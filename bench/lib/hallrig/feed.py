"""kolven-feed, the results server's stand-in, on loopback."""

import os
import signal
import subprocess
import threading

from hallrig.process import LineReader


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
