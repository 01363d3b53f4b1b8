"""The rig's functions for shell scripts.

  python3 -m hallrig ranking ARCHERS CATEGORIES SEED OUTPUT
      writes a ranking of ARCHERS archers in CATEGORIES running categories;
      the same arguments always give the same document, another seed gives
      other scores, as the results server sends after a volley.
  python3 -m hallrig netns MARKER COMMAND [ARG...]
      runs COMMAND in a network namespace of its own, loopback only, with
      MARKER=1 in its environment; where that is not allowed, runs it here
      with MARKER=0, and says so on stderr.
"""

import os
import random
import sys

import hallrig


def ranking(archers, categories, seed, output):
    rng = random.Random(int(seed))
    per_category = int(archers) // int(categories)
    doc, _ = hallrig.ranking_document(rng, int(categories), per_category, 0, int(seed) % 10)
    folder, name = os.path.split(os.path.abspath(output))
    hallrig.write_document(folder, name, doc)


def netns(marker, *command):
    hallrig.exec_in_own_network_namespace(command, marker)
    print("no network namespace of its own here: running beside the rest", file=sys.stderr)
    os.environ[marker] = "0"
    os.execvp(command[0], command)


def main(argv):
    commands = {"ranking": (ranking, 4), "netns": (netns, None)}
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    function, count = commands[argv[1]]
    arguments = argv[2:]
    if (count is not None and len(arguments) != count) or (count is None and len(arguments) < 2):
        sys.exit(__doc__)
    function(*arguments)


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    main(sys.argv)
