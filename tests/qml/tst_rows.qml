import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"
import Kolven.Model 1.0

// What the row delegates show and hide, and where the columns go.
Item {
    id: scene
    width: 1920
    height: 600

    // Measures a text at a given pixel size.
    Text {
        id: ruler
        visible: false
        textFormat: Text.PlainText
    }

    TestCase {
        name: "Rows"
        when: windowShown

        readonly property int h: 40

        Component {
            id: rankComponent
            RankItem {
                width: 1280
                height: 40
                rank: "3"
                name: "Julien Marchetti"
                club: "Arc Club de Lyon"
                position: "1A"
                volley: 28
                score: 288
                overallScore: 575
                trend: 1
                shift: 2
            }
        }

        Component {
            id: teamComponent
            TeamItem {
                width: 1000
                height: 40
                rank: "1"
                name: "Archers du Val"
                score: 1642
            }
        }

        Component {
            id: matchComponent
            MatchItem {
                width: 1000
                height: 40
                rank: "1"
                name: "Lucas Berthelin"
                score: 6
            }
        }

        Component {
            id: positionComponent
            PositionItem {
                width: 1920
                height: 40
                name: "Camille Ferraudin"
                club: "Compagnie d'Arc"
                categ: "Arc classique Femmes"
                position: "3C"
            }
        }

        function part(item, name) {
            var found = findChild(item, name)
            verify(found, name)
            return found
        }

        function right(item) {
            return item.x + item.width
        }

        // --- ranking rows

        function test_rankColours_data() {
            return [
                { tag: "ranked", rank: "3", box: "#ffffff", text: "#000000" },
                { tag: "unranked", rank: "--", box: "#000000", text: "#ffffff" },
            ]
        }

        function test_rankColours(data) {
            var row = createTemporaryObject(rankComponent, scene, { rank: data.rank })
            var box = part(row, "rankBox")
            // At the left edge, the whole height of the row, the rank whole.
            compare(box.x, 0)
            compare(box.height, h)
            verify(!box.children[0].truncated)
            compare(part(row, "nameText").x, box.width)
            compare(String(box.color), data.box)
            compare(String(box.children[0].color), data.text)
        }

        function test_currentRoundColour_data() {
            return [
                { tag: "current round", currentRound: true, colour: "#ffffff" },
                { tag: "earlier round", currentRound: false, colour: "#ffff00" },
            ]
        }

        function test_currentRoundColour(data) {
            var row = createTemporaryObject(rankComponent, scene,
                                            { currentRound: data.currentRound, visibleClub: true })
            var names = ["nameText", "clubText", "volleyText", "scoreText",
                         "overallScoreText", "shiftText"]
            for (var i = 0; i < names.length; ++i)
                compare(String(part(row, names[i]).color), data.colour, names[i])
            compare(String(part(row, "rankBox").children[0].color), "#000000")
            compare(String(part(row, "positionBox").children[0].color), "#000000")
        }

        function test_rankTexts_data() {
            return [
                { tag: "volley", props: { volley: 28 }, name: "volleyText", text: "(28)" },
                { tag: "volley zero", props: { volley: 0 }, name: "volleyText", text: "(0)" },
                { tag: "no volley", props: { volley: -1 }, name: "volleyText", text: "(?)" },
                { tag: "any negative volley", props: { volley: -7 }, name: "volleyText", text: "(?)" },
                { tag: "name", props: {}, name: "nameText", text: " \u2068Julien Marchetti\u2069" },
                { tag: "club", props: { visibleClub: true }, name: "clubText", text: " \u2068Arc Club de Lyon\u2069" },
                { tag: "negative shift", props: { shift: -3 }, name: "shiftText", text: "-3" },
                { tag: "positive shift", props: { shift: 3 }, name: "shiftText", text: "3" },
                { tag: "markup stays text", props: { name: "<b>X</b>" }, name: "nameText", text: " \u2068<b>X</b>\u2069" },
            ]
        }

        function test_rankTexts(data) {
            var row = createTemporaryObject(rankComponent, scene, data.props)
            var text = part(row, data.name)
            compare(text.text, data.text)
            compare(text.textFormat, Text.PlainText)
            compare(text.font.pixelSize, Math.round(h * 90 / 100))
        }

        function test_overallScoreLeavesGap() {
            var row = createTemporaryObject(rankComponent, scene)
            var score = part(row, "scoreText")
            var overall = part(row, "overallScoreText")
            var scoreX = score.x
            verify(overall.visible)
            row.overallScore = -1
            verify(!overall.visible)
            compare(score.x, scoreX)
            compare(right(score), overall.x)
            compare(overall.width, score.width)
        }

        function test_progressAndTrendCells_data() {
            return [
                { tag: "up", shift: 2, trend: 0, arrow: "arrowup.png", face: "" },
                { tag: "down", shift: -1, trend: 0, arrow: "arrowdown.png", face: "" },
                { tag: "no shift", shift: 0, trend: 0, arrow: "", face: "" },
                { tag: "dismayed", shift: 0, trend: -2, arrow: "", face: "smiley-2.png" },
                { tag: "sad", shift: 0, trend: -1, arrow: "", face: "smiley-1.png" },
                { tag: "smiling", shift: 0, trend: 1, arrow: "", face: "smiley1.png" },
                { tag: "laughing", shift: 0, trend: 2, arrow: "", face: "smiley2.png" },
                { tag: "out of range", shift: 0, trend: 3, arrow: "", face: "" },
            ]
        }

        function test_progressAndTrendCells(data) {
            var row = createTemporaryObject(rankComponent, scene,
                                            { shift: data.shift, trend: data.trend })
            var progress = part(row, "progressCell")
            var arrow = part(row, "arrow")
            // Whatever it shows, the cell keeps its width.
            var plain = createTemporaryObject(rankComponent, scene, { shift: 0, trend: 0 })
            compare(progress.width, part(plain, "progressCell").width)
            verify(progress.width > arrow.width)
            compare(arrow.visible, data.arrow !== "")
            compare(part(row, "shiftText").visible, data.arrow !== "")
            if (data.arrow !== "")
                verify(String(arrow.source).endsWith(data.arrow))
            var face = part(row, "face")
            compare(face.source.toString() === "" ? "" : face.source.toString().split("/").pop(),
                    data.face)
            // Keeps its place, with or without a face.
            compare(part(row, "trendCell").width, part(plain, "trendCell").width)
            verify(face.width <= part(row, "trendCell").width)
        }

        function test_hiddenOptionsMoveColumnsRight() {
            var row = createTemporaryObject(rankComponent, scene)
            var options = part(row, "options")
            var overall = part(row, "overallScoreText")
            var progress = part(row, "progressCell")
            var trend = part(row, "trendCell")
            var box = part(row, "positionBox")
            compare(options.width, progress.width + trend.width + box.width + 2 * options.spacing)
            compare(right(overall), options.x)
            // The row of options lays itself out at the next polish.
            row.visibleShift = false
            tryCompare(options, "width", trend.width + box.width + options.spacing)
            row.visibleTrend = false
            row.visiblePosition = false
            tryCompare(options, "width", 0)
            compare(right(overall), options.x)
            compare(right(part(row, "scoreText")), overall.x)
            compare(right(part(row, "volleyText")), part(row, "scoreText").x)
        }

        function test_positionBox() {
            var row = createTemporaryObject(rankComponent, scene)
            var box = part(row, "positionBox")
            verify(box.height < h)
            compare(box.mapToItem(row, 0, 0).y, 0)
            // Last of the row, a quarter of the row off the screen's edge.
            compare(box.mapToItem(row, box.width, 0).x, right(part(row, "options")))
            verify(row.width - right(part(row, "options")) >= h / 4)
            compare(String(box.color), "#00ffff")
            // The position reads at the size of the row's other texts.
            compare(box.children[0].font.pixelSize, part(row, "scoreText").font.pixelSize)
            verify(!box.children[0].truncated)
        }

        function test_hiddenClubGivesRoomToName() {
            var row = createTemporaryObject(rankComponent, scene, { visibleClub: true })
            var name = part(row, "nameText")
            var club = part(row, "clubText")
            var volley = part(row, "volleyText")
            // The name keeps the room it needs, the club starts a gap after
            // it, and the numbers follow the club.
            verify(club.width > 0)
            verify(!name.truncated)
            fuzzyCompare(name.width, name.implicitWidth, 2)
            compare(right(club), volley.x)
            verify(club.x - right(name) >= name.font.pixelSize)
            fuzzyCompare(club.width, club.implicitWidth, 2)
            row.visibleClub = false
            verify(!club.visible)
            // Hidden, it leaves the numbers to follow the name.
            compare(name.x, part(row, "rankBox").width)
            compare(right(name), volley.x)
            verify(!name.truncated)
        }

        // --- title, cut and advert rows

        Component {
            id: titleComponent
            TitleItem {
                width: 1000
                height: 40
                name: "Arc classique Hommes"
            }
        }

        Component {
            id: cutComponent
            CutItem {
                width: 1000
                height: 40
            }
        }

        Component {
            id: advertComponent
            AdvertItem {
                width: 1000
                height: 40
                span: 5
            }
        }

        function test_titleRow() {
            var row = createTemporaryObject(titleComponent, scene)
            var text = part(row, "titleText")
            compare(String(row.color), "#ffffff")
            // In line with the names of the ranking rows.
            var ranking = createTemporaryObject(rankComponent, scene)
            compare(text.x, part(ranking, "nameText").x)
            compare(text.text, "\u2068Arc classique Hommes\u2069")
            verify(!text.truncated)
        }

        function test_cutRow() {
            var row = createTemporaryObject(cutComponent, scene)
            compare(String(row.color), "#ffff00")
            compare(row.children[0].text, "Limite qualification phases finales")
        }

        function test_advertRow_data() {
            return [
                { tag: "built-in banner", location: "", source: "qrc:/images/adbanner.png" },
                { tag: "chosen picture", location: "qrc:/images/trispot.png",
                  source: "qrc:/images/trispot.png" },
            ]
        }

        function test_advertRow(data) {
            var row = createTemporaryObject(advertComponent, scene, { location: data.location })
            var banner = part(row, "banner")
            compare(String(row.color), "#808080")
            compare(String(banner.source), data.source)
            tryCompare(banner, "status", Image.Ready)
            // Five rows tall, centred on its own row, not clipped.
            compare(banner.height, 5 * h)
            compare(banner.y, (h - 5 * h) / 2)
            verify(!row.clip)
        }

        // --- team rows

        function test_teamScore() {
            var row = createTemporaryObject(teamComponent, scene)
            var name = part(row, "nameText")
            var score = part(row, "scoreText")
            var nameWidth = name.width
            verify(score.visible)
            verify(row.width - right(score) >= h / 4)
            verify(!score.truncated)
            row.score = -1
            verify(!score.visible)
            compare(name.width, nameWidth)
            compare(name.text, " \u2068Archers du Val\u2069")
        }

        // --- match rows

        function test_volleysPackLeft_data() {
            return [
                { tag: "three volleys", volleys: [27, 28, 26, -1, -1], shown: [27, 28, 26] },
                { tag: "gap in the middle", volleys: [27, -1, 5, -1, -1], shown: [27, 5] },
                { tag: "none", volleys: [-1, -1, -1, -1, -1], shown: [] },
                { tag: "all five", volleys: [1, 2, 3, 4, 5], shown: [1, 2, 3, 4, 5] },
                { tag: "zero is a volley", volleys: [0, -1, -1, -1, -1], shown: [0] },
            ]
        }

        function test_volleysPackLeft(data) {
            var row = createTemporaryObject(matchComponent, scene, { volleys: data.volleys })
            var group = part(row, "volleyGroup")
            var first = part(row, "volley1")
            var shown = []
            var next = 0
            for (var i = 1; i <= 5; ++i) {
                var cell = part(row, "volley" + i)
                if (!cell.visible)
                    continue
                // Packed from the left, alike, evenly spaced, round-ended.
                compare(cell.x, next)
                compare(cell.width, first.width)
                compare(cell.height, h)
                verify(cell.radius >= cell.height / 2)
                next = right(cell) + cell.parent.spacing
                shown.push(Number(cell.text))
            }
            compare(shown, data.shown)
            // Room up to the last volley shown, at least one: the name has
            // the rest.
            var slots = Math.max(1, data.volleys.reduce(function(last, v, i) {
                return v > -1 ? i + 1 : last }, 0))
            compare(group.width, slots * first.width + (slots - 1) * first.parent.spacing)
        }

        function test_volleyMarkers_data() {
            return [
                { tag: "marked", marker: true, box: "#ffffff", text: "#010101" },
                { tag: "not marked", marker: false, box: "#000000", text: "#fefefe" },
                { tag: "beyond the marker list", marker: -1, box: "#ffffff", text: "#010101" },
                { tag: "zero", marker: 0, box: "#000000", text: "#fefefe" },
            ]
        }

        function test_volleyMarkers(data) {
            var row = createTemporaryObject(matchComponent, scene,
                                            { volleys: [27, -1, -1, -1, -1],
                                              markers: [data.marker, false, false, false, false] })
            var cell = part(row, "volley1")
            compare(String(cell.color), data.box)
            compare(String(cell.children[0].color), data.text)
        }

        // The winner's name on white with a green spot, the other archer's
        // on black with a red one; a match without a winner marks nobody; a
        // tie-break win, whose score is raised by one, has a mark by it.
        function test_outcomeShown_data() {
            return [
                { tag: "winner", outcome: MatchOutcome.Won, box: "#ffffff", text: "#000000",
                  spot: "greenspot.png", mark: false },
                { tag: "tie-break winner", outcome: MatchOutcome.WonOnTieBreak, box: "#ffffff",
                  text: "#000000", spot: "greenspot.png", mark: true },
                { tag: "other", outcome: MatchOutcome.Lost, box: "#000000", text: "#ffffff",
                  spot: "redspot.png", mark: false },
                { tag: "no winner yet", outcome: MatchOutcome.Undecided, box: "#000000",
                  text: "#ffffff", spot: "", mark: false },
            ]
        }

        function test_outcomeShown(data) {
            var row = createTemporaryObject(matchComponent, scene, { outcome: data.outcome })
            compare(String(part(row, "nameBox").color), data.box)
            compare(String(part(row, "nameText").color), data.text)
            var spot = part(row, "spot")
            compare(spot.visible, data.spot !== "")
            if (data.spot !== "") {
                verify(String(spot.source).endsWith(data.spot))
                verify(spot.width > 0 && spot.width < h)
            }
            // The name, and the winner's box, stop clear of the first ring.
            var gap = part(row, "volleyGroup").x - right(part(row, "nameBox"))
            verify(gap >= h / 8, "name " + gap + " px from the first ring")

            // The mark stands by the score's digits, inside the row, clear of
            // the spot.
            var mark = part(row, "tieBreakMark")
            compare(mark.visible, data.mark)
            if (!data.mark)
                return
            var score = part(row, "scoreText")
            var digitsLeft = score.x + score.width - score.rightPadding - score.paintedWidth
            verify(mark.x + mark.width <= digitsLeft + 0.5, "mark ends at " + (mark.x + mark.width))
            verify(mark.x >= right(spot.parent) - 0.5, "mark starts at " + mark.x)
            verify(mark.y >= 0 && mark.y + mark.height <= h, "mark from " + mark.y + " to " + (mark.y + mark.height))
        }

        // --- position rows

        function test_positionTargetFace_data() {
            return [
                { tag: "triple spot", trispot: true, face: "trispot.png" },
                { tag: "single spot", trispot: false, face: "singlespot.png" },
            ]
        }

        function test_positionTargetFace(data) {
            var row = createTemporaryObject(positionComponent, scene, { trispot: data.trispot })
            var face = part(row, "targetFace")
            verify(String(face.source).endsWith(data.face))
            verify(face.width > 0 && face.width < h)
            // The right group stands as far in from the right edge as the
            // names from the left one.
            compare(face.mapToItem(row, face.width, 0).x, row.width - part(row, "nameText").x)
        }

        function test_positionClub() {
            var row = createTemporaryObject(positionComponent, scene)
            var name = part(row, "nameText")
            var club = part(row, "clubCell")
            var categ = part(row, "categText")
            // Name, club and category side by side.
            verify(club.visible)
            compare(right(club), categ.x)
            compare(right(name), club.x)
            compare(name.text, "\u2068Camille Ferraudin\u2069")
            verify(!name.truncated && !categ.truncated)
            var categX = categ.x
            row.visibleClub = false
            verify(!club.visible)
            // The name takes the club's room up to the category, which fits
            // where it stood.
            compare(categ.x, categX)
            compare(right(name), categ.x)
        }

        function test_longCategoryEndsBeforeThePositionBox() {
            var row = createTemporaryObject(positionComponent, scene,
                                            { categ: new Array(20).join("Arc classique ") })
            var categ = part(row, "categText")
            verify(right(categ) <= part(row, "rightGroup").x)
            verify(categ.paintedWidth <= categ.width)
            verify(categ.truncated)
        }

        // Where two thirds of the row would leave the category too little
        // room, its column moves left into the club's, which gives way: a
        // usual category is drawn whole, and the name keeps its room.
        function test_narrowRowGivesTheClubsRoomToTheCategory() {
            var row = createTemporaryObject(positionComponent, scene,
                                            { width: 1280, height: 60, fontRatio: 90 })
            var categ = part(row, "categText")
            var name = part(row, "nameText")
            var club = part(row, "clubCell")
            waitForItemPolished(categ)
            verify(!categ.truncated)
            verify(categ.x < Math.round(1280 * 2 / 3))
            verify(!club.visible)
            compare(right(name), categ.x)
            verify(name.width >= 1280 / 4)
            compare(right(categ), part(row, "rightGroup").x)
            row.visibleClub = false
            compare(right(name), categ.x)
        }

        // A category too long for its column takes the club's room, shown
        // or not, rather than being drawn smaller beside the club or beside
        // empty room.
        function test_clubLeavesItsRoomToALongCategory() {
            var longCategory = "Arc classique Seniors Hommes, Vétérans et Super-Vétérans"
            var row = createTemporaryObject(positionComponent, scene,
                                            { width: 1280, height: 30, categ: longCategory })
            var categ = part(row, "categText")
            var withClub = categ.x
            verify(withClub < Math.round(1280 * 2 / 3))
            row.visibleClub = false
            compare(categ.x, withClub)
            waitForItemPolished(categ)
            // Drawn just small enough, or at the row's size.
            ruler.font.pixelSize = categ.font.pixelSize + 1
            ruler.text = categ.text
            verify(categ.font.pixelSize === categ.rowPixelSize
                   || ruler.implicitWidth > categ.width - categ.rightPadding - 1)
            verify(part(row, "nameText").width >= 1280 / 4)
        }
    }
}
