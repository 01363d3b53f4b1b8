"""The rig's functions for shell scripts.

  python3 -m hallrig ranking ARCHERS CATEGORIES SEED OUTPUT
      writes a ranking of ARCHERS archers in CATEGORIES running categories;
      the same arguments always give the same document, another seed gives
      other scores, as the results server sends after a volley.
  python3 -m hallrig settings HOME KEY=VALUE [KEY=VALUE...]
      writes these settings as the whole settings file the viewer reads when
      XDG_CONFIG_HOME is HOME.
  python3 -m hallrig netns MARKER COMMAND [ARG...]
      runs COMMAND in a network namespace of its own, loopback only, with
      MARKER=1 in its environment; where that is not allowed, runs it here
      with MARKER=0, and says so on stderr.
"""

import os
import random
import sys

from hallrig import documents, netns as namespaces, settings as viewer_settings


def ranking(archers, categories, seed, output):
    rng = random.Random(int(seed))
    per_category = int(archers) // int(categories)
    doc, _ = documents.ranking_document(rng, int(categories), per_category, 0, int(seed) % 10)
    folder, name = os.path.split(os.path.abspath(output))
    documents.write_document(folder, name, doc)


def settings(home, *pairs):
    if not all("=" in pair for pair in pairs):
        sys.exit(__doc__)
    viewer_settings.write_settings(home, dict(pair.split("=", 1) for pair in pairs))


def netns(marker, *command):
    namespaces.exec_in_own_network_namespace(command, marker)
    print("no network namespace of its own here: running beside the rest", file=sys.stderr)
    os.environ[marker] = "0"
    os.execvp(command[0], command)


def main(argv):
    # Each command: its function and its count of arguments, or the least
    # count when it takes more.
    commands = {"ranking": (ranking, 4, False), "settings": (settings, 2, True),
                "netns": (netns, 2, True)}
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    function, count, or_more = commands[argv[1]]
    arguments = argv[2:]
    if len(arguments) < count or (not or_more and len(arguments) != count):
        sys.exit(__doc__)
    function(*arguments)


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    main(sys.argv)
