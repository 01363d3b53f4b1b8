"""Running cases on a viewer and printing one verdict line each: a shared
viewer for a table of cases, or a viewer of its own for one case."""

import shutil
import threading
import time

from hallrig import procfs
from rig import CaseFailure, Rig


def own_viewer_session(args, name, stored, case, env=None):
    start = time.time()
    rig = None
    try:
        rig = Rig(args, stored, env)
        outcome = case(rig)
        ok = True
    except CaseFailure as failure:
        outcome, ok = str(failure), False
    except Exception as error:
        outcome, ok = "%s: %s" % (type(error).__name__, error), False
    finally:
        if rig is not None:
            if rig.viewer.alive():
                rig.viewer.terminate()
            shutil.rmtree(rig.settings, ignore_errors=True)
    verdict = "ok" if ok else "FAIL"
    print("%-5s %-66s %5.1fs  %s" % (verdict, name, time.time() - start, outcome[:220]),
          flush=True)
    if not ok and rig is not None:
        for line in rig.viewer.tail(30):
            print("      " + line[:200])
    return [(name, verdict, outcome, time.time() - start)]


def session(args, cases, known_fault=False):
    """Runs `cases` on one viewer; returns [(name, verdict, outcome, seconds)].
    The verdict is "ok" or "FAIL", or for a known fault "KNOWN" (it still
    fails) or "FIXED" (it passes now: move it to its module's CASES)."""
    rig = Rig(args)
    results = []
    if known_fault:
        watch_memory(rig, args.rss_cap)

    def record(name, ok, outcome, seconds):
        verdict = ("FIXED" if ok else "KNOWN") if known_fault else ("ok" if ok else "FAIL")
        results.append((name, verdict, outcome, seconds))
        print("%-5s %-66s %5.1fs  %s" % (verdict, name, seconds, outcome[:200]), flush=True)

    try:
        rig.show_good_document()
        for name, case in cases:
            start = time.time()
            mark = rig.mark()
            try:
                outcome = case(rig)
                if not rig.viewer.alive():
                    raise CaseFailure("the viewer died")
                rig.show_good_document()
                ok = True
            except CaseFailure as failure:
                outcome, ok = str(failure), False
            except Exception as error:  # a broken rig is a failed case too
                outcome, ok = "%s: %s" % (type(error).__name__, error), False
            record(name, ok, outcome, time.time() - start)
            if not ok:
                for line in rig.lines_since(mark)[:40]:
                    print("      " + line[:200])
            if not rig.viewer.alive():
                break
    finally:
        status = rig.viewer.terminate() if rig.viewer.alive() else rig.viewer.process.poll()
        shutil.rmtree(rig.settings, ignore_errors=True)
    if status != 0:
        record("quit on SIGTERM afterwards", False, "exit status %s" % status, 0)
    if any(r[1] == "FAIL" for r in results):
        print("\nlast lines of the viewer's log:")
        for line in rig.viewer.tail(30):
            print("  " + line[:300])
    return results


def watch_memory(rig, cap_mib):
    """Kills the viewer of a known-fault case above `cap_mib` of resident
    memory, before it takes the machine with it."""
    def watch():
        while rig.viewer.alive():
            try:
                rss = procfs.rss_kib(rig.viewer.pid) / 1024.0
            except OSError:
                return
            if rss > cap_mib:
                print("      viewer killed at %.0f MiB of resident memory" % rss, flush=True)
                rig.viewer.kill()
                return
            time.sleep(0.5)
    threading.Thread(target=watch, daemon=True).start()


