"""Absurd values in the stored settings the viewer starts with: it must
start, warn once for each, use and write back a sound value, scroll without
a stack overflow and show the next document."""

import re
import time

from hallrig import procfs
from loglines import STACK_OVERFLOW
from rig import CaseFailure


def settings_case(expected):
    """`expected`: {key: (stored text, value used)}. The viewer must start,
    warn once per key, write the value used back, scroll without a stack
    overflow and show the next good document with the row height used."""
    def case(rig):
        lines = rig.lines_since(0)
        for key, (stored, used) in expected.items():
            warning = "|Setting \"%s\": stored value \"%s\"" % (key, stored)
            found = [l for l in lines if warning in l]
            if len(found) != 1 or not found[0].endswith(", using %d" % used):
                raise CaseFailure("warning for %s: %s" % (key, found))
        if any(STACK_OVERFLOW in l for l in lines):
            raise CaseFailure(STACK_OVERFLOW)
        rows, doc = rig.next_good()
        mark = rig.mark()

        def script(connection):
            connection.sendall(doc + b"\x04")
            rig.wait_line(mark, lambda l: "|# rows: " in l, 20)
        rig.serve(script)
        shown = rig.new_rows_lines(mark)
        if not shown:
            raise CaseFailure("the document was not shown")
        drawn = re.search(r" rowHeight: (\d+) ", shown[-1])
        if not drawn:
            raise CaseFailure("row height: %s" % shown[-1])
        drawn = int(drawn.group(1))
        if "rowHeight" in expected:
            # The value used is stored; the rows are drawn no taller than
            # the width of the viewer's window allows.
            if not 0 < drawn <= expected["rowHeight"][1]:
                raise CaseFailure("row height: %s" % shown[-1])
        elif drawn != 30:
            raise CaseFailure("row height: %s" % shown[-1])
        time.sleep(3)  # a few scroll steps
        if any(STACK_OVERFLOW in l for l in rig.lines_since(0)):
            raise CaseFailure(STACK_OVERFLOW)
        conf = rig.stored_settings()
        for key, (_, used) in expected.items():
            if "\n%s=%d\n" % (key, used) not in conf:
                raise CaseFailure("%s=%d not written back" % (key, used))
        peak = procfs.rss_kib(rig.viewer.pid) / 1024.0
        return "started, %d warnings, values written back, %s; RSS %.0f MiB" % (
            len(expected), shown[-1].split("|")[-1].strip(), peak)
    return case


def case_entry(name, expected, also_stored=None):
    """A table entry: the viewer starts with `expected`'s stored texts (and
    `also_stored`, {key: text}, that are not judged)."""
    stored = dict(also_stored or {})
    stored.update({key: text for key, (text, _) in expected.items()})
    return (name, stored, settings_case(expected))


# (name, stored settings, case): each case on a viewer of its own.
CASES = [
    case_entry("settings: advertLineCount=100000000 with adverts on",
               {"advertLineCount": ("100000000", 31)}, {"displayAdvert": "true"}),
    case_entry("settings: advertLineCount=2147483646 with adverts on",
               {"advertLineCount": ("2147483646", 31)}, {"displayAdvert": "true"}),
    case_entry("settings: speed=0", {"speed": ("0", 100)}),
    case_entry("settings: speed=fast", {"speed": ("fast", 700)}),
    case_entry("settings: speed=, rowHeight=0, fontRatio=-5",
               {"speed": ("", 700), "rowHeight": ("0", 15), "fontRatio": ("-5", 30)}),
    case_entry("settings: rowHeight=100000", {"rowHeight": ("100000", 150)}),
]
