import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"

// What the row delegates show and hide, and where the columns go.
Item {
    id: scene
    width: 1000
    height: 600

    TestCase {
        name: "Rows"
        when: windowShown

        readonly property int h: 40

        Component {
            id: rankComponent
            RankItem {
                width: 1000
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
                width: 1500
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
            compare(box.width, Math.round(1.4 * h))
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
            compare(overall.width, Math.round(2.3 * h))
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
            compare(progress.width, Math.round(2.8 * h)) // whatever it shows
            compare(arrow.visible, data.arrow !== "")
            compare(part(row, "shiftText").visible, data.arrow !== "")
            if (data.arrow !== "")
                verify(String(arrow.source).endsWith(data.arrow))
            var face = part(row, "face")
            compare(face.source.toString() === "" ? "" : face.source.toString().split("/").pop(),
                    data.face)
            compare(part(row, "trendCell").width, h) // keeps its place
        }

        function test_hiddenOptionsMoveColumnsRight() {
            var row = createTemporaryObject(rankComponent, scene)
            var options = part(row, "options")
            var overall = part(row, "overallScoreText")
            compare(options.width, Math.round(2.8 * h) + 5 + h + 5 + Math.round(1.8 * h))
            compare(right(overall), options.x)
            // The row of options lays itself out at the next polish.
            row.visibleShift = false
            tryCompare(options, "width", h + 5 + Math.round(1.8 * h))
            row.visibleTrend = false
            row.visiblePosition = false
            tryCompare(options, "width", 0)
            compare(right(overall), row.width)
            compare(right(part(row, "scoreText")), overall.x)
            compare(right(part(row, "volleyText")), part(row, "scoreText").x)
        }

        function test_positionBox() {
            var row = createTemporaryObject(rankComponent, scene)
            var box = part(row, "positionBox")
            compare(box.width, Math.round(1.8 * h))
            compare(box.height, Math.round(0.9 * h))
            compare(box.mapToItem(row, 0, 0).y, 0)
            compare(box.mapToItem(row, box.width, 0).x, row.width)
            compare(String(box.color), "#00ffff")
            compare(box.children[0].font.pixelSize, Math.round(h * 90 / 100))
        }

        function test_hiddenClubGivesRoomToName() {
            var row = createTemporaryObject(rankComponent, scene, { visibleClub: true })
            var name = part(row, "nameText")
            var club = part(row, "clubText")
            var volley = part(row, "volleyText")
            var area = volley.x - Math.round(1.4 * h)
            compare(club.width, Math.round(0.38 * area))
            compare(right(club), volley.x)
            compare(right(name), club.x)
            row.visibleClub = false
            verify(!club.visible)
            compare(name.x, Math.round(1.4 * h))
            compare(name.width, area)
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
            compare(text.x, Math.round(1.4 * h))
            compare(text.text, "\u2068Arc classique Hommes\u2069")
            compare(text.elide, Text.ElideNone)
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
            compare(right(score), row.width)
            compare(score.width, Math.round(2.3 * h))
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
            compare(group.width, 10 * h + 20)
            var shown = []
            for (var i = 1; i <= 5; ++i) {
                var cell = part(row, "volley" + i)
                if (!cell.visible)
                    continue
                compare(cell.x, shown.length * (2 * h + 5))
                compare(cell.width, 2 * h)
                compare(cell.height, h)
                compare(cell.radius, 20)
                shown.push(Number(cell.text))
            }
            compare(shown, data.shown)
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

        function test_winnerColours_data() {
            return [
                { tag: "winner", winner: true, box: "#ffffff", text: "#000000", spot: "greenspot.png" },
                { tag: "other", winner: false, box: "#000000", text: "#ffffff", spot: "redspot.png" },
            ]
        }

        function test_winnerColours(data) {
            var row = createTemporaryObject(matchComponent, scene, { winner: data.winner })
            compare(String(part(row, "nameBox").color), data.box)
            compare(String(part(row, "nameText").color), data.text)
            var spot = part(row, "spot")
            verify(String(spot.source).endsWith(data.spot))
            compare(spot.width, Math.round(0.8 * h))
            compare(right(part(row, "nameBox")), part(row, "volleyGroup").x)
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
            compare(face.width, Math.round(0.9 * h))
            // The right group stands 1.4h in from the right edge.
            compare(face.mapToItem(row, face.width, 0).x, row.width - Math.round(1.4 * h))
        }

        function test_positionClub() {
            var row = createTemporaryObject(positionComponent, scene)
            var name = part(row, "nameText")
            var club = part(row, "clubCell")
            var categ = part(row, "categText")
            compare(categ.x, 1000)
            compare(club.width, Math.round(0.38 * 1000))
            compare(right(club), 1000)
            compare(name.x, Math.round(1.4 * h))
            compare(right(name), club.x)
            compare(name.text, "\u2068Camille Ferraudin\u2069")
            row.visibleClub = false
            verify(!club.visible)
            compare(right(name), 1000)
        }

        function test_longCategoryEndsBeforeThePositionBox() {
            var row = createTemporaryObject(positionComponent, scene,
                                            { categ: new Array(20).join("Arc classique ") })
            var categ = part(row, "categText")
            compare(categ.x, 1000)
            verify(right(categ) <= part(row, "rightGroup").x)
            verify(categ.paintedWidth <= categ.width)
            verify(categ.truncated)
        }

        // Where two thirds of the row would leave the category too little
        // room, its column moves left into the club's, and the name keeps
        // its room.
        function test_narrowRowGivesTheClubsRoomToTheCategory() {
            var row = createTemporaryObject(positionComponent, scene,
                                            { width: 1280, height: 60, fontRatio: 90 })
            var categ = part(row, "categText")
            var name = part(row, "nameText")
            var group = part(row, "rightGroup")
            compare(group.x - categ.x, 9 * Math.round(60 * 90 / 100))
            compare(right(name), 853 - Math.round(0.38 * 853))
            compare(right(categ), group.x)
            row.visibleClub = false
            compare(right(name), categ.x)
        }
    }
}
