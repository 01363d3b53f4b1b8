"""The viewer's log lines the hostile-input cases look for, and how they
look: each expected line is (level prefix, text the line ends with)."""

import re

from hallrig import link

# What the viewer writes for each kind of rejected input.
PARSING_ERROR = re.compile(r"^DEBUG\|[^|]*\|\(null\),0\|Parsing error:  \".*\"  offset:  \d+$")
TOO_LARGE = ("WARNING|", "|(null),0|Document larger than %d bytes: discarding it up to its end of document"
             % link.document_limit())
CANNOT_CONNECT = ("CRITICAL|", "|(null),0|Cannot connect to KOLVEN !")
ROOT_EMPTY = ("DEBUG|", "|(null),0|Root object is empty")
STACK_OVERFLOW = "Maximum call stack size exceeded"


def unknown_type(text):
    return ("DEBUG|", "|(null),0|unknown document type:  \"%s\"" % text)


def has(lines, expected):
    level, text = expected
    return any(l.startswith(level) and l.endswith(text) for l in lines)


def count(lines, expected):
    level, text = expected
    return sum(1 for l in lines if l.startswith(level) and l.endswith(text))


def loud(lines):
    """The warnings and errors: the lines above the debug and info levels."""
    return [l for l in lines if not l.startswith(("DEBUG|", "INFO|"))]


def rows_line(rows):
    """The text of the line a document of `rows` rows on screen gives."""
    return "|# rows: %d " % rows
