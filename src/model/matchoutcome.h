#pragma once

#include <QObject>

// What a match row says of its archer's match (the role `winner`). The scene
// reads the values from the module Kolven.Model as MatchOutcome.Won…
namespace MatchOutcome {
Q_NAMESPACE

enum Outcome : int {
    // The match has no winner yet: neither archer is marked.
    Undecided = -1,
    Lost = 0,
    Won = 1,
    // Won on a tie-break: the score shown is one more than the points shot.
    WonOnTieBreak = 2,
};
Q_ENUM_NS(Outcome)

} // namespace MatchOutcome
