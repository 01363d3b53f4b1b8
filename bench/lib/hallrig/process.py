"""What every rig does with the programs it starts: read their output as it
comes, and end them in order when the run itself is stopped."""

import signal
import threading
from collections import deque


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


def stop_on_signals():
    """SIGTERM (and SIGINT, which a background job ignores) end the run
    through the normal clean-up: the viewer and the feed are stopped."""
    def interrupt(signum, frame):
        raise KeyboardInterrupt("signal %d" % signum)
    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGINT, interrupt)
