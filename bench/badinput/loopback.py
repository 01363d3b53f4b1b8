"""The network side of the hostile-input run, on 127.0.0.1 only: a document
server for one connection, and ports that refuse, never answer or catch an
attempt."""

import socket
import threading

LOOPBACK = "127.0.0.1"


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


def closed_port():
    """A loopback port nobody listens on: an attempt there is refused."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind((LOOPBACK, 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def listening_trap(port=0):
    """A listening socket that nobody accepts on, for checking afterwards
    (accept() raises BlockingIOError) that no attempt reached it. None when
    `port` cannot be had."""
    trap = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        if port:
            trap.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        trap.bind((LOOPBACK, port))
        trap.listen(1)
        trap.setblocking(False)
    except OSError:
        trap.close()
        return None
    return trap


def silent_port():
    """A loopback port that never answers: it listens, its accept queue is
    full and nobody accepts, so the kernel drops every further SYN. Returns
    the listener and the sockets that fill its queue, to close afterwards."""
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
