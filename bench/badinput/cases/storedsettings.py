"""Absurd values in the stored settings the viewer starts with: it must
start, warn once for each, use and write back a sound value, scroll without
a stack overflow and show the next document."""

import hashlib
import json
import os
import re
import stat
import time

from hallrig import procfs, settings
from loglines import STACK_OVERFLOW, loud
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


# -- settings files far larger than the display writes -------------------------

MB = 1024 * 1024
# What the display sets aside (src/app/settingsfile.h).
SETTINGS_LIMIT = MB
WINDOW_LIMIT_S = 5.0


def huge_settings_file(home):
    """200 MB: every key 10 MB. The first value is written; the rest of the
    file is a hole, which costs no disk and reads as the same garbage."""
    path = settings.write_settings(home, {"marquee": "x" * (10 * MB)})
    with open(path, "r+b") as conf:
        conf.truncate(200 * MB)
    os.chmod(os.path.dirname(path), 0o755)
    os.chmod(path, 0o644)


def settings_files(home):
    folder = os.path.dirname(settings.settings_path(home))
    return sorted(os.listdir(folder))


def judge_start(rig, log_limit):
    """The window within WINDOW_LIMIT_S and at most `log_limit` bytes of log
    until then; returns the figures' text."""
    window_mark = next((i for i, l in enumerate(rig.lines_since(0))
                        if "|setScrollAreaHeight=" in l), None)
    logged = rig.log_bytes(0, window_mark)
    if rig.window_after > WINDOW_LIMIT_S:
        raise CaseFailure("the window came after %.1f s" % rig.window_after)
    if logged > log_limit:
        raise CaseFailure("%d bytes of log before the window" % logged)
    return "window after %.1f s, %.1f kB of log" % (rig.window_after, logged / 1024.0)


def case_huge_settings_file(rig):
    """Set aside under a dated name with one warning; the display starts on
    its defaults, its folder and new file its owner's only."""
    figures = judge_start(rig, 16 * 1024)
    warnings = loud(rig.lines_since(0))
    aside = [l for l in warnings if "holds 209715200 bytes" in l and "set aside as" in l]
    if len(aside) != 1:
        raise CaseFailure("set-aside warning: %s" % warnings[:4])
    folder = os.path.dirname(settings.settings_path(rig.settings))
    names = settings_files(rig.settings)
    dated = [n for n in names if re.match(r"KOLVENViewer\.conf\.set-aside-\d{8}-\d{6}$", n)]
    if len(dated) != 1 or os.path.getsize(os.path.join(folder, dated[0])) != 200 * MB:
        raise CaseFailure("files in the settings folder: %s" % names)
    rig.show_good_document()
    if not rig.new_rows_lines(0)[-1].count(" rowHeight: 30 "):
        raise CaseFailure("not the default row height: %s" % rig.new_rows_lines(0)[-1])
    modes = (stat.S_IMODE(os.stat(folder).st_mode),
             stat.S_IMODE(os.stat(settings.settings_path(rig.settings)).st_mode))
    if modes != (0o700, 0o600):
        raise CaseFailure("folder and file modes %o, %o" % modes)
    return "%s, %d warnings (set aside as %s, modes corrected); file now %d bytes" % (
        figures, len(warnings), dated[0], os.path.getsize(settings.settings_path(rig.settings)))


def long_values_file(home):
    """Under the size limit, values far longer than any the display takes."""
    settings.write_settings(home, {
        "displayAdvert": "false",
        "speed": "s" * (200 * 1024),
        "clubChecked": "c" * (200 * 1024),
        "marquee": "m" * (200 * 1024),
        "shownDocumentTypes": "t" * (200 * 1024),
        "pinnedServer": "p" * (200 * 1024),
    })


def case_long_values(rig):
    """Each value refused or cut with one warning that quotes at most its
    first 80 characters."""
    figures = judge_start(rig, 16 * 1024)
    warnings = loud(rig.lines_since(0))
    longest = max(len(l) for l in warnings) if warnings else 0
    if len(warnings) < 4 or longest > 300:
        raise CaseFailure("warnings (%d, longest %d): %s" % (
            len(warnings), longest, [l[:120] for l in warnings]))
    for key, letter in (("speed", "s"), ("clubChecked", "c")):
        quoted = '"%s…" (204800 characters)' % (letter * 80)
        if not any(('Setting "%s": stored value %s' % (key, quoted)) in l for l in warnings):
            raise CaseFailure("no 80-character quote for %s: %s" % (key, warnings))
    rig.show_good_document()
    return "%s, %d warnings, the longest %d characters" % (figures, len(warnings), longest)


def device_entry(index, seen_ms):
    device = {"hash": hashlib.sha256(b"%d" % index).hexdigest(), "id": "%016x" % index,
              "device": "Chrome, Android", "address": "192.168.%d.%d" % (index // 250 % 250,
                                                                        index % 250 + 1),
              "seen": seen_ms}
    return json.dumps(device, separators=(",", ":"))


def devices_file(count):
    """`count` paired devices, each seen a second before the one before."""
    def write(home):
        now_ms = int(time.time() * 1000)
        entries = ['"%s"' % device_entry(i, now_ms - 1000 * i).replace("\\", "\\\\")
                   .replace('"', '\\"') for i in range(count)]
        path = settings.write_settings(home, {"displayAdvert": "false"})
        with open(path, "a") as conf:
            conf.write("remoteDevices=%s\n" % ", ".join(entries))
    return write


def devices_case(count):
    def case(rig):
        path = settings.settings_path(rig.settings)
        figures = judge_start(rig, 16 * 1024)
        rig.show_good_document()
        size = os.path.getsize(path)
        with open(path) as conf:
            kept = conf.read().count('\\"hash\\"')
        aside = [n for n in settings_files(rig.settings) if ".set-aside-" in n]
        if kept > 50 or size > 32 * 1024:
            raise CaseFailure("%d devices, %d bytes on disk after start" % (kept, size))
        what = ("file set aside (%s)" % aside[0]) if aside else "list cut to the kept 50"
        return "%s; %s; %d devices, %d bytes on disk after start" % (figures, what, kept, size)
    return case


CASES += [
    ("settings: a 200 MB file, open to all", huge_settings_file, case_huge_settings_file),
    ("settings: values of 200 kB under the size limit", long_values_file, case_long_values),
    ("settings: 4,000 paired devices (under the size limit)", devices_file(4000),
     devices_case(4000)),
    ("settings: 100,000 paired devices (18 MB)", devices_file(100000), devices_case(100000)),
]
