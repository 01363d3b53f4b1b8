"""Where the rigs find the programs they run, and what the build wrote for
them: the dev build of this tree."""

import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DEFAULT_VIEWER = os.path.join(ROOT, "build", "src", "kolven-viewer")
DEFAULT_FEED = os.path.join(ROOT, "build", "tools", "feed", "kolven-feed")
LINK_CONSTANTS = os.path.join(ROOT, "build", "link-constants.json")
