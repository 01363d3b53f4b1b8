"""The catalogue of hostile-input cases, one module a kind of input.

A case is a function of the rig (rig.Rig: one viewer, its log, the moves to
announce, serve and show a document) that returns a short outcome text, or
raises rig.CaseFailure with what went wrong. Each module ends with its table:

  SHARED_VIEWER   (name, case): run one after the other on one viewer; after
                  each, the runner checks that the viewer lives and shows the
                  next good document.
  OWN_VIEWER      (name, stored settings or None, case[, environment]): each
                  on a viewer of its own, started with those settings
                  ({key: text}) and those environment variables ({name:
                  value}); for what ends or ruins the viewer (quitting,
                  floods, settings, a document at the size limit).
  KNOWN_FAULTS    (name, case): what the display does not survive yet, run
                  only with --known-faults, each on a viewer of its own.

To add a case: write its function in the module of its kind and add one
entry to that module's CASES; a new kind of input gets a module of its own,
listed below.
"""

from cases import (announce, documentflood, hugedocument, lostlink, pairingcrowd, quitting,
                   remotepage, storedsettings, stream)

SHARED_VIEWER = stream.CASES + announce.CASES

OWN_VIEWER = (quitting.CASES + documentflood.CASES + storedsettings.CASES + lostlink.CASES
              + remotepage.CASES + pairingcrowd.CASES + hugedocument.CASES)

KNOWN_FAULTS = []
