#!/usr/bin/env python3
"""Writes a large individual ranking document for the scrolling benchmark.

usage: makeranking.py ARCHERS CATEGORIES SEED OUTPUT
The same arguments always give the same document; another seed gives other
scores, as the results server sends after a volley.
"""
import json
import random
import sys

FIRST = ["Julien", "Camille", "Thomas", "Léa", "Nicolas", "Manon", "Hugo", "Chloé",
         "Maxime", "Inès", "Pierre", "Emma", "Louis", "Jade", "Arthur", "Lina"]
LAST = ["Marchetti", "Ferraudin", "Delorme", "Montabert", "Bréhaut", "Rivaillé",
        "Tessandier", "Vidalenc", "Lacombe-Ferrand", "Morvillard", "Vasseur",
        "Estival", "Kerbrat", "Gastinel", "Nivard", "Carrouge"]
CLUBS = ["Compagnie d'Arc de Vernay", "Archers du Val d'Orsanne",
         "Les Flèches de Montcalvet", "Arc Club de Saint-Aubrac"]


def category(index, count, rng, first_id):
    archers = []
    total = 600
    for rank in range(1, count + 1):
        total -= rng.randint(0, 3)
        archers.append({
            "rank": str(rank),
            "currentRun": rng.random() > 0.2,
            "archer": {
                "id": first_id + rank,
                "name": "%s %s" % (rng.choice(FIRST), rng.choice(LAST)),
                "club": rng.choice(CLUBS),
                "position": "%d%s" % (rank // 4 + 1, "ABCD"[rank % 4]),
                "volleyScore": rng.randint(20, 30),
                "score0": total // 2,
                "score1": total - total // 2,
                "total": total,
                "shift": rng.randint(-3, 3),
                "trend": rng.randint(-2, 2),
            },
        })
    return {"categName": "Catégorie %d" % (index + 1), "runningCateg": True,
            "cut": count // 2, "archerList": archers}


def main():
    archers, categories, seed, output = (int(sys.argv[1]), int(sys.argv[2]),
                                         int(sys.argv[3]), sys.argv[4])
    rng = random.Random(seed)
    per_category = archers // categories
    document = {
        "dataType": "ranking",
        "heatIndex": 1,
        "arrowCount": 3,
        "volleyIndex": seed % 10,
        "ranking": [category(i, per_category, rng, i * 10000) for i in range(categories)],
    }
    with open(output, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False)


if __name__ == "__main__":
    main()
