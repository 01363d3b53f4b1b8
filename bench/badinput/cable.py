"""A results PC on the far side of a cable the run can pull: a network
namespace of the run's own behind a virtual Ethernet pair, made inside the
run's own namespace (never beside the machine's real interfaces) and gone
with it. Pulling the cable drops every packet silently: no FIN, no RST."""

import ctypes
import os
import socket
import subprocess
import threading

CLONE_NEWNET = 0x40000000
VIEWER_END, SERVER_END = "kvviewer", "kvserver"
# A private range, seen only inside the run's namespaces.
VIEWER_ADDRESS, SERVER_ADDRESS = "10.78.0.1", "10.78.0.2"

_libc = ctypes.CDLL(None, use_errno=True)


def _check(result, what):
    if result != 0:
        error = ctypes.get_errno()
        raise OSError(error, "%s: %s" % (what, os.strerror(error)))


def _in_thread(work):
    """Runs work() in a thread of its own and returns its result: a thread
    that changes its network namespace takes no other thread with it."""
    outcome = {}

    def run():
        try:
            outcome["value"] = work()
        except BaseException as error:  # handed to the caller
            outcome["error"] = error
    thread = threading.Thread(target=run)
    thread.start()
    thread.join()
    if "error" in outcome:
        raise outcome["error"]
    return outcome["value"]


def _new_namespace():
    def make():
        _check(_libc.unshare(CLONE_NEWNET), "unshare")
        return os.open("/proc/thread-self/ns/net", os.O_RDONLY | os.O_CLOEXEC)
    return _in_thread(make)


def _ip(*arguments):
    subprocess.run(["ip"] + list(arguments), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE, timeout=30)


class FarSide:
    """The results PC's side of the cable, at SERVER_ADDRESS."""

    def __init__(self):
        self.namespace = None
        self.namespace = _new_namespace()
        self.path = "/proc/%d/fd/%d" % (os.getpid(), self.namespace)
        try:
            _ip("link", "add", VIEWER_END, "type", "veth", "peer", "name", SERVER_END,
                "netns", self.path)
            _ip("address", "add", VIEWER_ADDRESS + "/30", "dev", VIEWER_END)
            _ip("link", "set", VIEWER_END, "up")
            self._far_ip("address", "add", SERVER_ADDRESS + "/30", "dev", SERVER_END)
            self._far_ip("link", "set", SERVER_END, "up")
        except BaseException:
            self.close()
            raise

    def _far_ip(self, *arguments):
        subprocess.run(["nsenter", "--net=" + self.path, "ip"] + list(arguments), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)

    def listener(self):
        """A TCP listener on the far side, on a port the kernel gives."""
        def make():
            _check(_libc.setns(self.namespace, CLONE_NEWNET), "setns")
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.bind((SERVER_ADDRESS, 0))
            listener.listen(4)
            return listener
        return _in_thread(make)

    def cut(self):
        """The results PC loses its power or its cable."""
        self._far_ip("link", "set", SERVER_END, "down")

    def close(self):
        # Deleting one end of the pair deletes both; the namespace ends with
        # its last socket.
        subprocess.run(["ip", "link", "delete", VIEWER_END], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        if self.namespace is not None:
            os.close(self.namespace)
            self.namespace = None
