"""Results documents of every type, as a results server sends them, with the
number of rows the display shows for each."""

import json
import os
import random


def _name(rng, index):
    first = ["Anne", "Louis", "Chloé", "Mathis", "Inès", "Hugo", "Léa", "Noé"]
    last = ["Marchand", "Perrin", "Fabre", "Lemoine", "Rivière", "Garnier"]
    return "%s %s %d" % (rng.choice(last).upper(), rng.choice(first), index)


def ranking_document(rng, categories, archers, teams_per_categ, volley):
    """A ranking with `categories` running categories of `archers` archers,
    each with a cut line, one category not being shot, and four team
    categories of `teams_per_categ` teams (none when 0). Returns (doc, rows)."""
    ranking = []
    rows = 0
    for c in range(categories):
        archer_list = []
        for a in range(archers):
            archer_list.append({
                "rank": str(a + 1) if a % 37 else "--",
                "currentRun": a % 5 != 0,
                "archer": {
                    "name": _name(rng, a),
                    "club": "Compagnie d'arc %d" % rng.randrange(400),
                    "position": "%d%s" % (a // 4 + 1, "ABCD"[a % 4]),
                    "volleyScore": rng.randrange(31),
                    "score0": rng.randrange(600),
                    "total": rng.randrange(1200),
                    "shift": rng.randrange(-5, 6),
                    "trend": rng.randrange(-2, 3),
                },
            })
        cut = archers // 2
        ranking.append({"categName": "Catégorie %d" % c, "runningCateg": True,
                        "cut": cut, "archerList": archer_list})
        rows += 2 + archers + (1 if 0 < cut <= archers else 0)
    # A category that is not being shot is left out of the picture.
    ranking.append({"categName": "Hors tir", "runningCateg": False,
                    "archerList": [{"rank": "1", "archer": {"name": "X"}}]})
    doc = {"dataType": "ranking", "volleyIndex": volley, "heatIndex": 1, "ranking": ranking}
    if teams_per_categ > 0:
        team = {}
        for t in range(4):
            team["Équipes %d" % t] = [
                {"rank": i + 1, "name": "Équipe %d-%d" % (t, i), "score": rng.randrange(1800)}
                for i in range(teams_per_categ)]
            rows += 2 + teams_per_categ
        doc["team"] = team
    return doc, rows


def position_document(rng, archers, title):
    archer_list = [{
        "name": _name(rng, a),
        "club": "Compagnie d'arc %d" % rng.randrange(400),
        "position": "%d%s" % (a // 4 + 1, "ABCD"[a % 4]),
        "categ": "Catégorie %d" % (a % 12),
        "trispot": a % 3 == 0,
    } for a in range(archers)]
    # A target list starts with a blank row, then one row an archer.
    return {"dataType": "position", "title": title, "archerList": archer_list}, (
        1 + archers if archers else 0)


def matches_document(rng, targets, title):
    target_list = []
    for t in range(targets):
        volleys = rng.randrange(3, 6)
        target_list.append({
            "target": t + 1,
            "categ": "Catégorie %d" % (t % 9),
            "markerList": [rng.randrange(3) for _ in range(volleys)],
            "winner": rng.randrange(-1, 2),
            "tieBreak": t % 7 == 0,
            "archerList": [{
                "name": _name(rng, 2 * t + i),
                "initialRank": 2 * t + i + 1,
                "score": rng.randrange(7),
                "volleyList": [rng.randrange(31) for _ in range(volleys)] + [-1],
            } for i in range(2)],
        })
    return {"dataType": "matches", "title": title, "targetList": target_list}, 4 * targets


def write_document(folder, name, doc):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        # Line feeds between the entries, as a results server lays them out.
        json.dump(doc, out, ensure_ascii=False, indent=1)
    return path


def rotation(folder, scale=1.0, seed=4242):
    """Writes a rotation of large documents of every type into `folder`,
    played in name order. Returns {file name: result rows}; every document
    has a row count of its own so that the log tells which one is shown."""
    rng = random.Random(seed)
    s = lambda n: max(1, int(n * scale))
    plan = [
        ("01-ranking.json", ranking_document(rng, s(12), s(250), s(40), 3)),
        ("02-position.json", position_document(rng, s(3000) + 1, "DEPART 2")),
        ("03-matches.json", matches_document(rng, s(700) + 1, "1/32 FINALE")),
        ("04-ranking.json", ranking_document(rng, s(20), s(180) + 1, s(25), 7)),
        ("05-position.json", position_document(rng, s(1200) + 3, "DEPART 3")),
        ("06-matches.json", matches_document(rng, s(300) + 3, "1/16 FINALE")),
    ]
    rows = {}
    for name, (doc, count) in plan:
        write_document(folder, name, doc)
        rows[name] = count
    if len(set(rows.values())) != len(rows):
        raise RuntimeError("two documents of the rotation have the same row count")
    return rows
