#!/usr/bin/env python3
"""Hostile-input run of the hall display.

One kolven-viewer under Xvfb receives a table of hostile inputs, on its TCP
document stream (from a small server of ours on 127.0.0.1) and on its UDP
discovery port (datagrams to 127.0.0.1 only). After every case the viewer
must still run, still show the last good picture (no new "# rows:" line)
unless the case was a valid document, have logged what it says it logs, and
show the next good document. Prints one line per case and fails (status 1)
when any case fails.

Every host in the announcements is a loopback address or garbage that fails
before any name lookup; when user namespaces are available the whole run
also sits in a network namespace of its own, where only loopback exists
(and, for the lost results PC, a cable to a namespace of the run's own).

The cases live in cases/, one module a kind of input (see cases/__init__.py
for how to add one); rig.py drives the viewer, loopback.py holds the server
and port helpers, sessions.py runs the cases and prints the verdicts.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
from hallrig import netns, process  # noqa: E402
from hallrig.paths import DEFAULT_VIEWER  # noqa: E402

import cases  # noqa: E402
from sessions import own_viewer_session, session  # noqa: E402


def run(args):
    def chosen(table):
        return [entry for entry in table if not args.only or args.only in entry[0]]
    results = []
    shared = chosen(cases.SHARED_VIEWER)
    if shared:
        results += session(args, shared)
    for name, stored, case, *env in chosen(cases.OWN_VIEWER):
        results += own_viewer_session(args, name, stored, case, *env)
    if args.known_faults:
        for case in chosen(cases.KNOWN_FAULTS):
            results += session(args, [case], known_fault=True)
    failed = [r for r in results if r[1] == "FAIL"]
    known = [r for r in results if r[1] == "KNOWN"]
    print("RESULT: %s (%d cases, %d failed, %d known faults)"
          % ("PASS" if not failed else "FAIL", len(results), len(failed), len(known)))
    return not failed


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--viewer", default=DEFAULT_VIEWER)
    p.add_argument("--only", help="run only the cases whose name holds this text")
    p.add_argument("--list", action="store_true", help="list the cases' names and stop")
    p.add_argument("--known-faults", action="store_true",
                   help="also run the cases of known faults (minutes, gigabytes of memory)")
    p.add_argument("--rss-cap", type=float, default=6144,
                   help="MiB of resident memory at which a known-fault case's viewer is killed")
    p.add_argument("--no-netns", action="store_true",
                   help="stay in the current network namespace")
    args = p.parse_args()
    if args.list:
        for entry in cases.SHARED_VIEWER + cases.OWN_VIEWER + cases.KNOWN_FAULTS:
            print(entry[0])
        return
    if not os.access(args.viewer, os.X_OK):
        sys.exit("badinput: %s is not built" % args.viewer)
    own = not args.no_netns and netns.enter_own_network_namespace("KOLVEN_HALL_NETNS")
    print("network namespace of its own: %s" % ("yes" if own else "no"))
    process.stop_on_signals()
    sys.exit(0 if run(args) else 1)


if __name__ == "__main__":
    main()
