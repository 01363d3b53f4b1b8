"""A network namespace of the run's own, with loopback only: the UDP
discovery ports are then the run's alone (tests or displays running beside
it neither hear its announcements nor make its viewer connect elsewhere),
and no packet can leave the machine."""

import os
import shutil
import subprocess
import sys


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
    """Re-runs the calling script in a network namespace of its own when
    user namespaces are allowed. Returns False when staying where we are."""
    if os.environ.get(marker):
        return os.environ[marker] == "1"
    return exec_in_own_network_namespace([sys.executable] + sys.argv, marker)
