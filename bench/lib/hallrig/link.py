"""The results link's constants, as the build wrote them from src/link into
link-constants.json (tools/linkconstants): the rigs never state them again."""

import json
import os

from hallrig import paths

_loaded = None


def constants():
    global _loaded
    if _loaded is None:
        try:
            with open(paths.LINK_CONSTANTS) as f:
                _loaded = json.load(f)
        except OSError as error:
            raise RuntimeError("cannot read the link's constants (%s): build the dev build "
                               "first (cmake --build build)" % error) from None
    return _loaded


def discovery_ports():
    """The UDP ports the viewer listens on for announcements: the first, or
    the second when another program holds the first."""
    return tuple(constants()["discoveryPorts"])


def document_limit():
    """The size in bytes past which the viewer drops a document."""
    return constants()["documentLimit"]
