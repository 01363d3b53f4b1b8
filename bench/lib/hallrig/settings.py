"""The viewer's settings file, in a folder of the run's own.

The viewer reads its settings from $XDG_CONFIG_HOME/<organisation>/
<application>.conf, the names it sets at start (src/app/
applicationidentity.cpp). This module is where every rig and script finds
that path: pointing XDG_CONFIG_HOME at a folder of our own means a run never
reads nor writes the operator's settings."""

import os
import tempfile

SETTINGS_FILE = os.path.join("KOLVEN", "KOLVENViewer.conf")

# Rows of the advert block for advertLineCount 5: three blank rows, the advert
# row and two blank rows. isolated_settings() writes that count.
ADVERT_LINE_COUNT = 5
ADVERT_ROWS = ADVERT_LINE_COUNT + 1


def settings_path(home):
    """The settings file the viewer reads when XDG_CONFIG_HOME is `home`."""
    return os.path.join(home, SETTINGS_FILE)


def write_settings(home, values):
    """Writes `values` ({key: text}) as the viewer's whole settings file,
    in a folder and a file its owner's only, as the viewer makes them (it
    warns of any other)."""
    path = settings_path(home)
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    os.chmod(os.path.dirname(path), 0o700)
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as conf:
        conf.write("[General]\n")
        for key, value in values.items():
            conf.write("%s=%s\n" % (key, value))
    return path


def read_settings(home):
    """The settings file's text, as the viewer left it."""
    with open(settings_path(home)) as conf:
        return conf.read()


def isolated_settings(display_advert, overrides=None):
    """A new settings folder (for XDG_CONFIG_HOME) with the advert banner on
    or off, advertLineCount 5, and `overrides` ({key: text}) over those."""
    home = tempfile.mkdtemp(prefix="kolven-hall-")
    values = {"displayAdvert": "true" if display_advert else "false",
              "advertLineCount": str(ADVERT_LINE_COUNT)}
    values.update(overrides or {})
    write_settings(home, values)
    return home
