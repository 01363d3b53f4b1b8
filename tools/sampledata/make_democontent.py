#!/usr/bin/env python3
"""Writes json/democontent.json, the sample ranking shown until the first live
document arrives. Every name in it is made up."""
import json
import pathlib

CATEGORIES = [
    ("Arc classique Hommes", [
        ("Julien Marchetti", "Compagnie d'Arc de Vernay"), ("Thomas Delorme", "Archers du Val d'Orsanne"),
        ("Nicolas Bréhaut", "Les Flèches de Montcalvet"), ("Antoine Giraudier", "Compagnie d'Arc de Vernay"),
        ("Maxime Lacombe-Ferrand", "Arc Club de Saint-Aubrac"), ("Pierre Vasseur", "Archers du Val d'Orsanne"),
        ("Hugo Tessandier", "Les Flèches de Montcalvet"), ("Kevin Roumagnac", "Arc Club de Saint-Aubrac"),
        ("Romain Chabrerie", "1ère Compagnie de Lussagne"), ("Bastien Ollivrin", "1ère Compagnie de Lussagne"),
    ]),
    ("Arc classique Femmes", [
        ("Camille Ferraudin", "Archers du Val d'Orsanne"), ("Léa Montabert", "Compagnie d'Arc de Vernay"),
        ("Sophie Quéméneur", "Les Flèches de Montcalvet"), ("Manon Rivaillé", "Arc Club de Saint-Aubrac"),
    ]),
    ("Arc à poulies Hommes", [
        ("François Daubresse", "1ère Compagnie de Lussagne"), ("Mathieu Cabrolier", "Archers du Val d'Orsanne"),
        ("Éric Saint-Véran", "Compagnie d'Arc de Vernay"),
    ]),
    ("Arc nu Scratch", [
        ("Chloé Vidalenc", "Arc Club de Saint-Aubrac"), ("Olivier Prunières", "Les Flèches de Montcalvet"),
        ("Amandine Lestrade", "1ère Compagnie de Lussagne"), ("Gérard Baffoigne", "Compagnie d'Arc de Vernay"),
        ("Inès Morvillard", "Archers du Val d'Orsanne"),
    ]),
]

# One value per archer, in order: every trend from -2 to 2 and one 3.
TRENDS = [2, 1, 0, -1, -2, 3, 1, 0, -1, 2, 1, -2, 0, 2, -1, 1, 0, 2, -1, 0, 1, -2]
SHIFTS = [0, 2, -1, 1, 0, -3, 4, 0, -2, 1, 0, 1, -1, 0, 2, -1, 0, 3, -2, 0, 1, -1]
NOT_CURRENT = {7, 9, 13, 20}  # archers whose run is over, shown in yellow
DASH_RANK = 16               # an archer without a rank yet


def positions():
    for target in range(1, 7):
        for letter in "ABCD":
            yield f"{target}{letter}"


def main():
    places = positions()
    archer_id = 0
    ranking = []
    for name, archers in CATEGORIES:
        entries = []
        for index, (archer, club) in enumerate(archers):
            score = 300 - 11 * index - (archer_id % 4)
            volley = 30 - (archer_id * 7) % 9
            entry = {
                "rank": "--" if archer_id == DASH_RANK else str(index + 1),
                "currentRun": archer_id not in NOT_CURRENT,
                "archer": {
                    "id": 1000 + archer_id,
                    "name": archer,
                    "club": club,
                    "position": next(places),
                    "volleyScore": volley,
                    "score0": score,
                    "score1": score - volley,
                    "total": score + 290 - 3 * index,
                    "shift": SHIFTS[archer_id],
                    "trend": TRENDS[archer_id],
                },
            }
            entries.append(entry)
            archer_id += 1
        ranking.append({"categName": name, "runningCateg": True, "cut": 0, "archerList": entries})

    document = {
        "dataType": "ranking",
        "heatIndex": 1,
        "arrowCount": 3,
        "volleyIndex": -1,
        "ranking": ranking,
        "team": {
            "Équipes Femmes": [
                {"rank": 1, "name": "Archers du Val d'Orsanne", "score": 1642},
                {"rank": 2, "name": "Compagnie d'Arc de Vernay", "score": 1598},
            ],
            "Équipes Hommes": [
                {"rank": 1, "name": "Les Flèches de Montcalvet", "score": 1711},
                {"rank": 2, "name": "Arc Club de Saint-Aubrac", "score": 1689},
                {"rank": 3, "name": "1ère Compagnie de Lussagne", "score": 1655},
            ],
        },
    }
    out = pathlib.Path(__file__).resolve().parents[2] / "json" / "democontent.json"
    out.write_text(json.dumps(document, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
