"""Hostile bytes on the document stream: no end of document, garbage, deep
nesting, huge strings, every field of the wrong type. After each, on the
same viewer, the next good document must be shown."""

import json
import random
import time

from hallrig import link, procfs
from loglines import (PARSING_ERROR, ROOT_EMPTY, TOO_LARGE, count, has, loud, rows_line,
                      unknown_type)
from rig import CaseFailure

MIB = 1024 * 1024
# The link's limit on one document, in whole MiB: the cases send well past it
# and just below it.
LIMIT_MIB = -(-link.document_limit() // MIB)
PAST_LIMIT_MIB = LIMIT_MIB + 36
UNDER_LIMIT_MIB = LIMIT_MIB - 4


def stream_case(rig, payload_chunks, keep_picture=True, then_good=True):
    """Sends the chunks, then (on the same connection) a good document.
    Returns the log lines of the case and the peak RSS in MiB."""
    rows, good = rig.next_good()
    mark = rig.mark()
    before = rig.good_rows
    peak = [0]

    def script(connection):
        for chunk in payload_chunks():
            connection.sendall(chunk)
            peak[0] = max(peak[0], procfs.rss_kib(rig.viewer.pid))
        if keep_picture:
            # Let the viewer read all of it before judging the picture.
            time.sleep(0.5)
            rig.wait_line(mark, lambda l: "|Read " in l, 5)
        if then_good:
            connection.sendall(b"\x04" + good + b"\x04")
            rig.wait_rows(mark, rows, 30)
        peak[0] = max(peak[0], procfs.rss_kib(rig.viewer.pid))
    rig.serve(script)
    # The viewer reads to the end of the stream before it sees the close.
    rig.wait_disconnected(mark)
    lines = rig.lines_since(mark)
    shown = [l for l in lines if "|# rows: " in l]
    if keep_picture and shown and rows_line(rows) not in shown[0]:
        raise CaseFailure("the picture changed before the good document: %s" % shown[0])
    if then_good:
        if not rig.rows_seen(mark, rows):
            raise CaseFailure("the good document after the hostile bytes was not shown")
        rig.good_rows = rows
    elif before is not None and shown:
        raise CaseFailure("the picture changed: %s" % shown[0])
    return lines, peak[0] / 1024.0


def valid_case(rig, doc_bytes, expected_rows, expected_lines=()):
    """A valid (if absurd) document: shown as the rules say, then the next
    good document."""
    rows, good = rig.next_good()
    mark = rig.mark()

    def script(connection):
        connection.sendall(doc_bytes + b"\x04")
        if expected_rows is not None:
            rig.wait_rows(mark, expected_rows, 30)
        else:
            rig.wait_line(mark, lambda l: any(l.endswith(e[1]) for e in expected_lines), 30)
        connection.sendall(good + b"\x04")
        rig.wait_rows(mark, rows, 30)
    rig.serve(script)
    lines = rig.lines_since(mark)
    shown = [l for l in lines if "|# rows: " in l]
    if expected_rows is not None:
        if not shown or rows_line(expected_rows) not in shown[0]:
            raise CaseFailure("expected %d rows first, log: %s" % (expected_rows, shown[:2]))
    elif shown and rows_line(rows) not in shown[0]:
        raise CaseFailure("the picture changed: %s" % shown[0])
    for expected in expected_lines:
        if not has(lines, expected):
            raise CaseFailure("missing log line %r" % (expected[1],))
    if not rig.rows_seen(mark, rows):
        raise CaseFailure("the good document after it was not shown")
    rig.good_rows = rows
    rig.wait_disconnected(mark)
    return lines


def case_no_end_of_document_same_connection(rig):
    def chunks():
        block = b"[" + b"1," * (MIB // 2 - 1) + b"1"  # a MiB, no 0x04, no line feed
        for _ in range(PAST_LIMIT_MIB):
            yield block
    lines, peak = stream_case(rig, chunks)
    if count(lines, TOO_LARGE) != 1:
        raise CaseFailure("expected the oversize warning once, got %d" % count(lines, TOO_LARGE))
    if any(PARSING_ERROR.match(l) for l in lines):
        raise CaseFailure("the discarded document was parsed")
    return "warning once, discarded up to 0x04, next document shown; peak RSS %.0f MiB" % peak


def case_no_end_of_document_then_close(rig):
    def chunks():
        block = b"{\"a\":\"" + b"x" * (MIB - 6)
        for _ in range(PAST_LIMIT_MIB):
            yield block
    lines, peak = stream_case(rig, chunks, then_good=False)
    if count(lines, TOO_LARGE) != 1:
        raise CaseFailure("expected the oversize warning once, got %d" % count(lines, TOO_LARGE))
    return "warning once, picture kept; peak RSS %.0f MiB" % peak


def case_just_under_limit_unended(rig):
    # 4 MiB short of the limit, an unfinished document, then the connection
    # ends: the next connection's first document must parse on its own.
    def chunks():
        for _ in range(UNDER_LIMIT_MIB):
            yield b"{\"a\":[" + b"0," * (MIB // 2 - 4)
    lines, peak = stream_case(rig, chunks, then_good=False)
    if loud(lines):
        raise CaseFailure("unexpected lines: %s" % loud(lines)[:3])
    return "picture kept, buffer emptied at the end of the connection; peak RSS %.0f MiB" % peak


def case_binary_garbage(rig):
    rng = random.Random(99)

    def chunks():
        for _ in range(8):
            yield rng.randbytes(128 * 1024)
    lines, _ = stream_case(rig, chunks)
    errors = sum(1 for l in lines if PARSING_ERROR.match(l))
    if errors == 0:
        raise CaseFailure("no \"Parsing error: \" line")
    return "%d \"Parsing error: \" lines, picture kept" % errors


def case_deep_nesting(rig, opener, closer):
    depth = 100000

    def chunks():
        yield b"{\"dataType\":\"ranking\",\"ranking\":" + opener * depth + closer * depth + b"}"
    lines, _ = stream_case(rig, chunks)
    if not any(PARSING_ERROR.match(l) for l in lines):
        raise CaseFailure("no \"Parsing error: \" line")
    text = next(l for l in lines if PARSING_ERROR.match(l)).split("|", 3)[3]
    return "refused by the parser: %s" % text


def case_big_strings(rig, size, fields):
    big = "É" * (size // 2)  # two bytes of UTF-8 each
    entry = {"name": "N", "club": "C", "position": "1A", "categ": "CH", "trispot": True}
    doc = {"dataType": "position", "title": "T", "heatIndex": big,
           "archerList": [entry, {"name": "SECOND", "club": "C", "position": "1B", "categ": "CH"}]}
    for field in fields:
        if field == "title":
            doc["title"] = big
        elif field != "heatIndex":
            entry[field] = big
    valid_case(rig, json.dumps(doc, ensure_ascii=False).encode(), 3)
    return "shown (a blank row and 2 archers), next document shown"


def case_big_document_type(rig):
    big = "x" * (10 * MIB)
    valid_case(rig, json.dumps({"dataType": big}).encode(), None, (unknown_type(big),))
    return "one \"unknown document type: \" line, picture kept"


WRONG_TYPES = [
    # (document, rows it shows by the reading rules, or None with the line it logs)
    ({"dataType": "ranking", "volleyIndex": "3", "ranking": {"a": 1}, "team": [1, 2]}, 0, ()),
    ({"dataType": "ranking", "volleyIndex": 2.5, "ranking": [
        1, "x", None, [], {"runningCateg": "true", "archerList": [{}]},
        {"runningCateg": True, "cut": "1", "archerList": [
            1, None, {"archer": "x"},
            {"rank": 1, "currentRun": "no", "archer": {
                "name": 5, "club": [], "position": {}, "volleyScore": 1e300,
                "score0": "7", "total": 1.5, "shift": 9e18, "trend": -1e30}},
            {"archer": {"volleyScore": -1e300, "score0": 2147483648, "total": -2147483649}},
            {"archer": {"volleyScore": "12"}}]},
        {"runningCateg": True, "cut": 2, "archerList": [{}, {}]}],
      "team": {"": [], "b": "x", "a": [1, {"rank": "1", "name": 2, "score": 1e99}], "c": {}}},
     (2 + 6) + (2 + 2 + 1) + (2 + 2), ()),
    ({"dataType": "position", "title": 12, "archerList": {"name": "x"}}, 0, ()),
    ({"dataType": "position", "title": None,
      "archerList": [1, "x", None, True, [], {"trispot": "yes", "name": {}}]}, 1 + 6, ()),
    ({"dataType": "matches", "title": ["x"], "targetList": [
        1, None, {"target": "3", "markerList": "0", "archerList": [1, 2]},
        {"target": 1e12, "winner": 7, "tieBreak": 1, "markerList": [0, 1, "x", 2.5, None, 1e40],
         "archerList": [{"volleyList": [1, "x", 3]}, {"score": "2", "volleyList": {"a": 1}}]},
        {"archerList": [{}, {}, {}]}]}, 2 + 2 + 4 + 4 + 2, ()),
    ({"dataType": 7}, None, (unknown_type(""),)),
    ({"dataType": "Ranking"}, None, (unknown_type("Ranking"),)),
    ({}, None, (ROOT_EMPTY,)),
    ([], None, (ROOT_EMPTY,)),
    ([1, {"dataType": "ranking"}], None, (ROOT_EMPTY,)),
]


def case_wrong_types(rig):
    shown = 0
    for doc, rows, expected in WRONG_TYPES:
        try:
            valid_case(rig, json.dumps(doc).encode(), rows, expected)
        except CaseFailure as failure:
            raise CaseFailure("%s: %s" % (json.dumps(doc)[:80], failure))
        shown += rows is not None
    return "%d documents: %d shown by the reading rules, %d ignored with their log line" % (
        len(WRONG_TYPES), shown, len(WRONG_TYPES) - shown)


# (name, case): the cases run one after the other on one viewer.
CASES = [
    ("stream: %d MB without 0x04, then 0x04 and a good document" % PAST_LIMIT_MIB,
     case_no_end_of_document_same_connection),
    ("stream: %d MB without 0x04, then the connection ends" % PAST_LIMIT_MIB,
     case_no_end_of_document_then_close),
    ("stream: %d MB unfinished document, then the connection ends" % UNDER_LIMIT_MIB,
     case_just_under_limit_unended),
    ("stream: 1 MB of binary garbage", case_binary_garbage),
    ("stream: arrays nested 100,000 deep", lambda r: case_deep_nesting(r, b"[", b"]")),
    ("stream: objects nested 100,000 deep", lambda r: case_deep_nesting(r, b"{\"a\":", b"}")),
    ("stream: 10 MB string in a key the display does not read",
     lambda r: case_big_strings(r, 10 * MIB, ["heatIndex"])),
    ("stream: 10 MB dataType", case_big_document_type),
    # Shown texts are cut to 1000 characters, so these no longer freeze the scene.
    ("stream: 10 MB title", lambda r: case_big_strings(r, 10 * MIB, ["title"])),
    ("stream: 10 MB archer name", lambda r: case_big_strings(r, 10 * MIB, ["name"])),
    ("stream: 100 kB title, name, club and category",
     lambda r: case_big_strings(r, 100 * 1024, ["title", "name", "club", "categ"])),
    ("stream: wrong types everywhere", case_wrong_types),
]
