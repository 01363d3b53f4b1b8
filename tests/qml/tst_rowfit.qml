import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"
import "qrc:/qml/ScreenGrid.js" as ScreenGrid
import Kolven.Model 1.0

// Texts in cells of fixed width: drawn at the row's font size when they fit,
// just small enough to fit down to half that size, and only then elided;
// never wider than their cell, never touching their neighbour. Texts from
// documents start where their column starts whatever their direction.
//
// Rows on every screen width at every row height the keys allow: the name
// keeps a quarter of the row, numbers stand apart, nothing leaves the row,
// glyphs included, and optional columns give way in their order.
Item {
    id: scene
    width: 1400
    height: 800

    // The window's black, behind the rows.
    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // Glyphs are looked for on this colour around a row.
    Rectangle {
        id: stage
        width: 1400
        height: 300
        visible: false
        color: "#ff00ff"
    }

    Component {
        id: appViewComponent
        Item {
            property alias view: view
            AppView {
                id: view
            }
        }
    }

    TextMetrics {
        id: inkRuler
    }

    // Measures a text at a given pixel size.
    Text {
        id: ruler
        visible: false
        textFormat: Text.PlainText
    }

    Component {
        id: rankComponent
        RankItem {
            width: 1280
            rank: "3"
            name: "Julien Marchetti"
            club: "Arc Club de Lyon"
            position: "1A"
            volley: 28
            score: 580
            overallScore: 1150
            shift: 2
            trend: 1
        }
    }
    Component {
        id: teamComponent
        TeamItem {
            width: 1280
            rank: "1"
            name: "Archers du Val"
            score: 1642
        }
    }
    Component {
        id: matchComponent
        MatchItem {
            width: 1280
            rank: "1"
            name: "Lucas Berthelin"
            score: 6
            volleys: [27, 28, 26, -1, -1]
        }
    }
    Component {
        id: positionComponent
        PositionItem {
            width: 1280
            name: "Camille Ferraudin"
            club: "Compagnie d'Arc"
            categ: "Arc classique Femmes"
            position: "3C"
        }
    }
    Component {
        id: titleComponent
        TitleItem {
            width: 1280
            name: "Arc classique Seniors Hommes"
        }
    }
    Component {
        id: subtitleComponent
        Subtitle {
            width: 1280
            text: "Arc classique Seniors Hommes - ogives"
        }
    }
    Component {
        id: cutComponent
        CutItem {
            width: 1280
        }
    }

    TestCase {
        name: "RowFit"
        when: windowShown

        readonly property var components: ({
            rank: rankComponent, team: teamComponent, match: matchComponent,
            position: positionComponent, title: titleComponent, cut: cutComponent,
        })

        function widthOf(text, pixelSize) {
            ruler.font.pixelSize = pixelSize
            ruler.text = text
            return ruler.implicitWidth
        }

        function createRow(type, height, fontRatio, props) {
            var all = { height: height, fontRatio: fontRatio }
            for (var key in props)
                all[key] = props[key]
            var row = createTemporaryObject(components[type], scene, all)
            verify(row, type)
            return row
        }

        // A cell once laid out: the fit follows size changes at the next polish.
        function cellOf(row, name) {
            var cell = findChild(row, name)
            verify(cell, name)
            waitForItemPolished(cell)
            return cell
        }

        // (row type, cell, what to set, the text it shows, the font size's
        // share of the row height) over every row height and font ratio.
        function test_textFitsItsCell_data() {
            var cells = [
                ["rank", "rankText", { rank: "7" }, "7"],
                ["rank", "rankText", { rank: "128" }, "128"],
                ["rank", "rankText", { rank: "1024" }, "1024"],
                ["rank", "volleyText", { volley: 30 }, "(30)"],
                ["rank", "volleyText", { volley: 1150 }, "(1150)"],
                ["rank", "scoreText", { score: 580 }, "580"],
                ["rank", "scoreText", { score: 1150 }, "1150"],
                // Shown as a missing volley is.
                ["rank", "scoreText", { score: -1 }, "(?)"],
                ["rank", "overallScoreText", { overallScore: 1150 }, "1150"],
                ["rank", "overallScoreText", { overallScore: 123456789 }, "123456789"],
                ["rank", "shiftText", { shift: -123 }, "-123"],
                ["rank", "positionText", { position: "1A" }, "1A"],
                ["rank", "positionText", { position: "100D" }, "100D"],
                ["team", "rankText", { rank: "128" }, "128"],
                ["team", "scoreText", { score: 3450 }, "3450"],
                ["match", "rankText", { rank: "128" }, "128"],
                ["match", "scoreText", { score: 150 }, "150"],
                ["match", "volleyText", { volleys: [300, -1, -1, -1, -1] }, "300"],
                ["position", "positionText", { position: "3C" }, "3C", 0.9],
                ["position", "positionText", { position: "10B" }, "10B", 0.9],
                ["position", "positionText", { position: "100D" }, "100D", 0.9],
                ["cut", "cutText", {}, "Limite qualification phases finales"],
            ]
            var rows = []
            var heights = [20, 30, 60, 120]
            var ratios = [50, 90, 100]
            for (var c = 0; c < cells.length; ++c) {
                for (var h = 0; h < heights.length; ++h) {
                    for (var r = 0; r < ratios.length; ++r) {
                        var cell = cells[c]
                        rows.push({
                            tag: cell[0] + " " + cell[1] + " " + cell[3] + " h" + heights[h] + " r" + ratios[r],
                            type: cell[0], cell: cell[1], props: cell[2], text: cell[3],
                            share: cell[4] !== undefined ? cell[4] : 1,
                            height: heights[h], fontRatio: ratios[r],
                        })
                    }
                }
            }
            return rows
        }

        function test_textFitsItsCell(data) {
            // Rows as wide as the screens where such rows are seen; the
            // numbers of a ranking row share the size of the widest, here the
            // one looked at.
            var props = { width: data.height > 60 ? 3840 : 1280 }
            if (data.type === "rank") {
                props.volley = 1
                props.score = 1
                props.overallScore = -1
            }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, data.height, data.fontRatio, props)
            var cell = cellOf(row, data.cell)
            compare(cell.text, data.text)
            var room = cell.width - cell.leftPadding - cell.rightPadding
            var size = Math.max(1, Math.round(data.share * data.height * data.fontRatio / 100))
            // Smaller only where the ink would be taller than the cell.
            inkRuler.font.pixelSize = size
            inkRuler.text = cell.inkReference + cell.text
            var half = Math.max(1, Math.ceil(size / 2))
            if (inkRuler.tightBoundingRect.height + 1 > cell.height)
                size = cell.font.pixelSize
            if (cell.columnPixelSize > 0 && cell.font.pixelSize < size) {
                // Numbers drawn at one size for the row: the one the widest
                // (here this one) needs, within a pixel, not below 0.8 of the
                // row's, and whole.
                verify(cell.font.pixelSize >= Math.ceil(0.8 * size), "drawn at " + cell.font.pixelSize)
                verify(!cell.truncated, data.text + " cut in " + room + " px")
                verify(widthOf(data.text, cell.font.pixelSize + 1) > room - 2,
                       "drawn at " + cell.font.pixelSize + " in " + room + " px")
                return
            }
            compare(cell.font.pixelSize, size)

            // Within the room left by the gaps, but for the fraction of a
            // pixel by which the layout rounds widths.
            verify(cell.paintedWidth < room + 1, cell.paintedWidth + " drawn in " + room)
            verify(cell.paintedWidth <= cell.width)
            if (widthOf(data.text, size) <= room) {
                // Fits: exactly as the row's font size draws it.
                verify(!cell.truncated)
                fuzzyCompare(cell.paintedWidth, widthOf(data.text, size), 0.01)
                fuzzyCompare(cell.paintedHeight, ruler.implicitHeight, 0.01)
                return
            }
            verify(cell.paintedWidth < widthOf(data.text, size))
            if (data.cell === "rankText" && widthOf(data.text, half) > room - 1) {
                // A rank keeps every digit, drawn as small as its box needs.
                verify(!cell.truncated)
            } else if (cell.truncated) {
                // Elided only when half the size does not fit either.
                verify(widthOf(data.text, half) > room - 1)
            } else {
                // Smaller, whole, not below half the size, and just small
                // enough: one pixel larger would not fit.
                var drawn = -1
                for (var s = half; s < size && drawn < 0; ++s) {
                    if (Math.abs(widthOf(data.text, s) - cell.paintedWidth) < 0.01)
                        drawn = s
                }
                verify(drawn >= half, "drawn " + cell.paintedWidth + " wide")
                verify(widthOf(data.text, drawn + 1) > room)
            }
        }

        // The band under the header fits its text as the rows do: whole and
        // at the row's size where it fits, glyphs inside the band,
        // descenders included.
        function test_subtitleStaysInItsBand_data() {
            var rows = []
            var heights = [20, 30, 60, 120]
            var ratios = [50, 90, 100]
            for (var h = 0; h < heights.length; ++h) {
                for (var r = 0; r < ratios.length; ++r)
                    rows.push({ tag: "h" + heights[h] + " r" + ratios[r],
                                height: heights[h], fontRatio: ratios[r] })
            }
            return rows
        }

        function test_subtitleStaysInItsBand(data) {
            var band = inkOutside(subtitleComponent, { text: "Arc classique Seniors Hommes - ogives" },
                                  data.height, data.fontRatio, "subtitleText", 1280)
            var label = findChild(band, "subtitleText")
            verify(label.paintedWidth <= label.width)
            verify(!label.truncated)
        }

        // The drawn extent of a text, in the row's coordinates.
        function drawnSpan(row, cell) {
            var room = cell.width - cell.leftPadding - cell.rightPadding
            var left = cell.leftPadding
            if (cell.horizontalAlignment === Text.AlignHCenter)
                left += (room - cell.paintedWidth) / 2
            else if (cell.horizontalAlignment === Text.AlignRight)
                left += room - cell.paintedWidth
            var origin = cell.mapToItem(row, left, 0)
            return { left: origin.x, right: origin.x + cell.paintedWidth }
        }

        function test_neighboursKeepAGap_data() {
            return [
                { tag: "scores 580 1150", type: "rank", props: { score: 580, overallScore: 1150 },
                  cells: ["volleyText", "scoreText", "overallScoreText"] },
                { tag: "scores 1150 1150", type: "rank", props: { volley: 1150, score: 1150, overallScore: 1150 },
                  cells: ["volleyText", "scoreText", "overallScoreText"] },
                { tag: "category and position box", type: "position",
                  props: { categ: "Arc classique Seniors Hommes Vétérans", position: "100D" },
                  cells: ["categText", "positionText"] },
                { tag: "rank and name", type: "match", props: { rank: "128" },
                  cells: ["rankText", "nameText"] },
            ]
        }

        function test_neighboursKeepAGap(data) {
            var heights = [20, 30, 60, 120]
            for (var h = 0; h < heights.length; ++h) {
                var row = createRow(data.type, heights[h], 100, data.props)
                for (var i = 1; i < data.cells.length; ++i) {
                    var before = drawnSpan(row, cellOf(row, data.cells[i - 1]))
                    var after = drawnSpan(row, cellOf(row, data.cells[i]))
                    verify(after.left - before.right >= 1,
                           data.cells[i - 1] + " ends at " + before.right + ", "
                           + data.cells[i] + " starts at " + after.left + " (h " + heights[h] + ")")
                }
            }
        }

        // Leftmost column holding a pixel of the text's colour inside the cell.
        function firstInk(image, x0, x1, y0, y1, isInk) {
            for (var x = Math.round(x0); x < x1; ++x) {
                for (var y = y0; y < y1; ++y) {
                    if (isInk(image.pixel(x, y)))
                        return x
                }
            }
            return -1
        }

        function test_documentTextsStartAtTheirColumn_data() {
            var latin = "Camille Ferraudin"
            var arabic = "\u0645\u062d\u0645\u062f \u0627\u0644\u0639\u0644\u064a"
            var hebrew = "\u05e9\u05dc\u05d5\u05dd \u05dc\u05d5\u05d9"
            var override = "\u202eCamille Ferraudin"
            var cases = []
            var texts = [["latin", latin], ["arabic", arabic], ["hebrew", hebrew], ["override", override]]
            var cells = [
                ["rank", "nameText", "name", true], ["rank", "clubText", "club", true],
                ["team", "nameText", "name", true], ["match", "nameText", "name", true],
                ["position", "nameText", "name", false], ["position", "clubText", "club", true],
                ["position", "categText", "categ", false], ["title", "titleText", "name", false],
            ]
            for (var c = 0; c < cells.length; ++c) {
                for (var t = 0; t < texts.length; ++t) {
                    var props = {}
                    props[cells[c][2]] = texts[t][1]
                    cases.push({ tag: cells[c][0] + " " + cells[c][1] + " " + texts[t][0],
                                 type: cells[c][0], cell: cells[c][1], props: props,
                                 lead: cells[c][3] })
                }
            }
            return cases
        }

        function test_documentTextsStartAtTheirColumn(data) {
            var props = { width: data.type === "position" ? 1920 : 1280 }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, 30, 90, props)
            if (data.type === "match")
                row.outcome = MatchOutcome.Won // black on white
            var cell = cellOf(row, data.cell)
            verify(!cell.truncated)
            var image = grabImage(row)
            var isInk = function(pixel) {
                return Math.abs(pixel.r - cell.color.r) + Math.abs(pixel.g - cell.color.g)
                        + Math.abs(pixel.b - cell.color.b) < 0.3
            }
            var start = cell.mapToItem(row, cell.leftPadding, 0).x
            var first = firstInk(image, start, start + cell.width, 2, row.height - 2, isInk)
            verify(first >= 0, "no text drawn")
            // After the leading space where there is one, and not further.
            var space = data.lead ? widthOf(" ", cell.font.pixelSize) : 0
            verify(first >= start + space - 1, "starts at " + first + ", column at " + start)
            verify(first <= start + space + 4, "starts at " + first + ", column at " + start)
        }

        // --- the layout on each screen width, row heights low to high

        function descendants(item, list) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (!child.visible || child.width <= 0)
                    continue
                list.push(child)
                descendants(child, list)
            }
            return list
        }

        // The drawn extent of a number cell, whatever item holds it.
        function numberSpan(row, name) {
            var cell = findChild(row, name)
            if (cell.objectName.indexOf("volley") === 0 && cell.objectName !== "volleyText")
                cell = findChild(cell, "volleyText")
            waitForItemPolished(cell)
            return drawnSpan(row, cell)
        }

        function test_layoutOnEveryScreen_data() {
            var rows = []
            var kinds = [
                { type: "rank", name: "nameText",
                  props: { rank: "996ex", name: "Julien Marchetti-Delacroix", club: "Arc Club de Lyon",
                           volley: 60, score: 1198, overallScore: 2395, shift: -123, trend: 2,
                           position: "100D", visibleClub: true },
                  numbers: ["volleyText", "scoreText", "overallScoreText"], edge: "" },
                { type: "team", name: "nameText",
                  props: { rank: "128", name: "Archers du Val de Loire", score: 3450 },
                  numbers: [], edge: "scoreText" },
                { type: "match", name: "nameText",
                  props: { rank: "128", name: "Lucas Berthelin", score: 146,
                           volleys: [300, 299, 298, 297, 296], markers: [true, false, true, false, true] },
                  numbers: ["volley1", "volley2", "volley3", "volley4", "volley5"], edge: "scoreText" },
                { type: "position", name: "nameText",
                  props: { name: "Camille Ferraudin", club: "Compagnie d'Arc de Fontainebleau",
                           categ: "Arc classique Seniors Hommes", position: "100D", visibleClub: true },
                  numbers: [], edge: "" },
            ]
            var widths = [1280, 1920, 3840]
            for (var k = 0; k < kinds.length; ++k) {
                for (var w = 0; w < widths.length; ++w) {
                    var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                    var heights = [15, 20, 30, 60, 90, highest]
                    for (var h = 0; h < heights.length; ++h) {
                        if (heights[h] > highest)
                            continue
                        var kind = kinds[k]
                        rows.push({ tag: kind.type + " " + widths[w] + " h" + heights[h],
                                    type: kind.type, width: widths[w], height: heights[h],
                                    props: kind.props, numbers: kind.numbers, edge: kind.edge })
                    }
                }
            }
            return rows
        }

        function test_layoutOnEveryScreen(data) {
            var props = { width: data.width }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, data.height, 100, props)
            var font = Math.round(data.height)

            // The name is whole, or keeps about a quarter of the row and
            // room for some ten letters.
            var name = cellOf(row, "nameText")
            verify(name.visible)
            if (name.truncated) {
                verify(name.width >= Math.floor(data.width / 4) - 1,
                       "name column " + name.width + " of " + data.width)
                verify(name.width >= 5 * data.height - 1, "name column " + name.width)
            }

            // Numbers are never cut.
            for (var n = 0; n < data.numbers.length; ++n) {
                var number = findChild(row, data.numbers[n])
                if (number.objectName !== "volleyText" && data.numbers[n].indexOf("volley") === 0)
                    number = findChild(number, "volleyText")
                verify(!number.truncated, data.numbers[n] + " cut: " + number.text)
            }
            // Nor is a position ("100D").
            var position = findChild(row, "positionText")
            if (position)
                verify(!cellOf(row, "positionText").truncated, "position cut: " + position.text)

            // Numbers side by side stand a quarter of the font size apart.
            for (var i = 1; i < data.numbers.length; ++i) {
                var before = numberSpan(row, data.numbers[i - 1])
                var after = numberSpan(row, data.numbers[i])
                verify(after.left - before.right >= font / 4 - 0.5,
                       data.numbers[i - 1] + " ends at " + before.right + ", "
                       + data.numbers[i] + " starts at " + after.left)
            }
            // Scores at the right edge keep a quarter of the row off it.
            if (data.edge !== "") {
                var score = numberSpan(row, data.edge)
                verify(data.width - score.right >= data.height / 4 - 0.5,
                       data.edge + " ends at " + score.right)
            }

            // Nothing outside the row; a rank keeps its digits.
            var items = descendants(row, [])
            for (var j = 0; j < items.length; ++j) {
                var item = items[j]
                var at = item.mapToItem(row, 0, 0)
                var where = (item.objectName || String(item)) + " at " + at.x + "," + at.y
                            + " size " + item.width + "x" + item.height
                verify(at.x >= -0.5 && at.x + item.width <= data.width + 0.5, where)
                // A text may move its box to keep its ink inside (checked on
                // the picture below).
                if (item.paintedWidth !== undefined)
                    verify(item.paintedWidth <= item.width + 0.5, where + " draws " + item.paintedWidth)
                else
                    verify(at.y >= -0.5 && at.y + item.height <= data.height + 0.5, where)
            }
            var rank = findChild(row, "rankText")
            if (rank) {
                verify(!rank.truncated, rank.text)
                verify(rank.text.indexOf(String(data.props.rank).replace(/[^0-9]+$/, "")) === 0,
                       rank.text)
            }

            // Optional columns give way in order: smileys, then progression,
            // then club.
            if (data.type === "rank") {
                var trend = findChild(row, "trendCell").visible
                var progress = findChild(row, "progressCell").visible
                var club = findChild(row, "clubText").visible
                verify(!trend || progress, "smileys shown without the progression")
                verify(!progress || club, "progression shown without the club")
            }
        }

        // The size a cell's text is drawn at, fitted or not: the one whose
        // width is the width drawn.
        function drawnSize(cell) {
            waitForItemPolished(cell)
            for (var size = cell.font.pixelSize; size > 0; --size) {
                if (Math.abs(widthOf(cell.text, size) - cell.paintedWidth) < 0.5)
                    return size
            }
            return -1
        }

        // The numbers of one row are drawn at one size, whatever their
        // number of digits, on every screen, short rows and high ones.
        function test_numbersOfARowShareOneSize_data() {
            var rows = []
            var kinds = [
                { type: "rank", props: { volley: 28, score: 580, overallScore: 1150 },
                  cells: ["volleyText", "scoreText", "overallScoreText"] },
                { type: "rank", props: { volley: 9, score: 98, overallScore: 2395, visibleClub: true },
                  cells: ["volleyText", "scoreText", "overallScoreText"] },
                { type: "match", props: { volleys: [300, 28, 6, -1, -1], score: 146 },
                  cells: ["volley1", "volley2", "volley3", "scoreText"] },
            ]
            var widths = [1280, 1920, 3840]
            for (var k = 0; k < kinds.length; ++k) {
                for (var w = 0; w < widths.length; ++w) {
                    var heights = [15, 30, 45, Math.min(150, ScreenGrid.highestRowHeight(widths[w]))]
                    for (var h = 0; h < heights.length; ++h) {
                        rows.push({ tag: kinds[k].type + " " + k + " " + widths[w] + " h" + heights[h],
                                    type: kinds[k].type, width: widths[w], height: heights[h],
                                    props: kinds[k].props, cells: kinds[k].cells })
                    }
                }
            }
            return rows
        }

        function test_numbersOfARowShareOneSize(data) {
            var props = { width: data.width }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, data.height, 90, props)
            var sizes = []
            for (var i = 0; i < data.cells.length; ++i) {
                var cell = findChild(row, data.cells[i])
                if (cell.objectName !== "volleyText" && data.cells[i].indexOf("volley") === 0)
                    cell = findChild(cell, "volleyText")
                verify(!cell.truncated, data.cells[i] + " cut")
                sizes.push(drawnSize(cell))
            }
            for (var j = 1; j < sizes.length; ++j)
                compare(sizes[j], sizes[0], data.cells.join(" ") + " drawn at " + sizes.join(" "))
        }

        // A name is shortened only when the row has no room left for it:
        // the club and the empty volley cells give theirs, and the numbers
        // are drawn smaller, down to half the size, before. Names as long as
        // most, on every screen up to the highest rows the keys allow.
        function test_nameWholeWhereTheRowHasRoom_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = [30, 45, highest]
                for (var h = 0; h < heights.length; ++h) {
                    var common = " " + widths[w] + " h" + heights[h]
                    rows.push({ tag: "match four volleys" + common, type: "match", width: widths[w],
                                height: heights[h],
                                props: { name: "Emma Gastinel", volleys: [27, 28, 26, 29, -1], score: 5 } })
                    rows.push({ tag: "match three volleys" + common, type: "match", width: widths[w],
                                height: heights[h],
                                props: { name: "Lucas Berthelin", volleys: [27, 28, 26, -1, -1], score: 6 } })
                    rows.push({ tag: "ranking with club" + common, type: "rank", width: widths[w],
                                height: heights[h],
                                props: { name: "Manon Montabert", club: "Compagnie d'Arc de Rieumont",
                                         visibleClub: true, volley: 24, score: 591, overallScore: 1174 } })
                }
            }
            return rows
        }

        function test_nameWholeWhereTheRowHasRoom(data) {
            var props = { width: data.width }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, data.height, 90, props)
            var name = cellOf(row, "nameText")
            verify(!name.truncated, data.props.name + " cut in " + name.width + " px")
            if (data.type !== "rank")
                return
            // The club starts where the name ends, and is whole where the row
            // leaves it the room.
            var club = cellOf(row, "clubText")
            if (!club.visible)
                return
            // Set apart from the name by at least the name's font size.
            verify(club.x - (name.x + name.width) >= name.font.pixelSize,
                   "club at " + club.x + ", name ends at " + (name.x + name.width))
            var room = club.width - club.leftPadding - club.rightPadding
            compare(club.truncated, widthOf(club.text, club.font.pixelSize) > room + 0.5,
                    "club in " + room + " px")
        }

        // Narrowing a ranking row drops its optional columns one by one in
        // their order, and a wider one brings them back.
        function test_optionalColumnsGoInOrder() {
            var row = createRow("rank", 60, 90, { width: 1920, visibleClub: true })
            var seen = []
            for (var width = 1920; width >= 400; width -= 20) {
                row.width = width
                seen.push([findChild(row, "trendCell").visible, findChild(row, "progressCell").visible,
                           findChild(row, "clubText").visible].join(" "))
            }
            compare(seen[0], "true true true")
            compare(seen[seen.length - 1], "false false false")
            var order = ["true true true", "false true true", "false false true", "false false false"]
            var last = 0
            for (var j = 0; j < seen.length; ++j) {
                var at = order.indexOf(seen[j])
                verify(at >= last, "went " + seen.join(" / "))
                last = at
            }
            compare(order.filter(function(o) { return seen.indexOf(o) >= 0 }).length, 4)
        }

        // What the audience reads of a name and a club, on every screen at
        // the row heights the keys allow: the name whole, the club hidden,
        // whole, or cut after enough letters to tell which club it is, never
        // to a stub ("Arc…") beside a shortened name.
        function test_clubGivesWayBeforeTheName_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            var clubs = [["short club", "Arc Club de Lyon"],
                         ["long club", "Compagnie d'Arc de Fontainebleau"]]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = [20, 30, 45, 60, 84, 100, 127, highest]
                for (var h = 0; h < heights.length; ++h) {
                    if (heights[h] > highest || heights.indexOf(heights[h]) < h)
                        continue
                    for (var c = 0; c < clubs.length; ++c) {
                        ["rank", "position"].forEach(function(type) {
                            rows.push({ tag: type + " " + widths[w] + " h" + heights[h] + " " + clubs[c][0],
                                        type: type, width: widths[w], height: heights[h],
                                        club: clubs[c][1] })
                        })
                    }
                }
            }
            return rows
        }

        function test_clubGivesWayBeforeTheName(data) {
            var row = createRow(data.type, data.height, 90,
                                { width: data.width, name: "Lucas Berthelin", club: data.club,
                                  visibleClub: true, categ: "Arc classique Seniors Hommes" })
            var name = cellOf(row, "nameText")
            verify(!name.truncated, "name cut in " + name.width + " px")
            var club = cellOf(row, "clubText")
            var shown = club.visible && club.width > 0
                    && (data.type === "rank" || findChild(row, "clubCell").visible)
            if (!shown || !club.truncated)
                return
            // Eight letters and the ellipsis fit the club's room.
            var room = club.width - club.leftPadding - club.rightPadding
            verify(widthOf(club.lead + data.club.substring(0, 8) + "\u2026", club.font.pixelSize) <= room,
                   "club cut to a stub in " + room + " px")
        }

        // A target list with the club on shows it where the list's names
        // leave the room: a row height after the widest name, before the
        // category, on the screens and rows of a first start and the
        // pictures' 45 pixels.
        function test_targetListClubAfterShortNames_data() {
            return [
                { tag: "1280 h20", width: 1280, height: 20 },
                { tag: "1920 h30", width: 1920, height: 30 },
                { tag: "1920 h45", width: 1920, height: 45 },
                { tag: "3840 h60", width: 3840, height: 60 },
            ]
        }

        function test_targetListClubAfterShortNames(data) {
            var row = createRow("position", data.height, 90,
                                { width: data.width, name: "Lucas Berthelin",
                                  club: "Archers de Pontvallon", visibleClub: true,
                                  categ: "Arc classique Seniors Hommes" })
            var name = cellOf(row, "nameText")
            row.nameWidest = widthOf("Lucas Berthelin", name.font.pixelSize)
            verify(findChild(row, "clubCell").visible, "no club")
            var club = cellOf(row, "clubText")
            verify(!name.truncated, "name cut in " + name.width + " px")
            verify(!club.truncated, "club cut in " + club.width + " px")
            verify(club.x + findChild(row, "clubCell").x - (name.x + name.contentWidth) >= data.height - 1,
                   "club " + club.x + " px after the name's start")
            var categ = cellOf(row, "categText")
            verify(findChild(row, "clubCell").x + findChild(row, "clubCell").width <= categ.x + 1,
                   "club over the category")
        }

        // A target list draws its category column at one size: the size the
        // widest category of the list needs, never below half the row's,
        // where a longer one is elided; the column starts at the same place
        // in every row, with the club shown or not.
        function test_categoryColumnHasOneSize_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = [20, 30, 60, highest]
                for (var h = 0; h < heights.length; ++h) {
                    [true, false].forEach(function(club) {
                        rows.push({ tag: widths[w] + " h" + heights[h] + (club ? " club" : " no club"),
                                    width: widths[w], height: heights[h], club: club })
                    })
                }
            }
            return rows
        }

        function test_categoryColumnHasOneSize(data) {
            var categories = ["Arc nu", "Arc classique Seniors Hommes",
                              "Arc à poulies Juniors Hommes, Vétérans et Super-Vétérans et Scratch",
                              "Arc classique Seniors Hommes, Vétérans et Super-Vétérans"]
            var size = Math.max(1, Math.round(data.height * 90 / 100))
            // As the list measures its categories, all but the longest.
            var listed = categories.slice(0, 2).concat(categories.slice(3))
            inkRuler.font.pixelSize = size
            var widest = 0
            for (var i = 0; i < listed.length; ++i) {
                inkRuler.text = "\u2068" + listed[i] + "\u2069"
                widest = Math.max(widest, inkRuler.advanceWidth)
            }
            var cells = []
            for (var c = 0; c < categories.length; ++c) {
                var row = createRow("position", data.height, 90,
                                    { width: data.width, visibleClub: data.club, categ: categories[c],
                                      club: "Arc Club de Lyon", categWidest: widest })
                cells.push(cellOf(row, "categText"))
            }
            for (var k = 1; k < cells.length; ++k) {
                compare(cells[k].font.pixelSize, cells[0].font.pixelSize)
                compare(cells[k].x, cells[0].x)
            }
            verify(cells[0].font.pixelSize <= size)
            verify(cells[0].font.pixelSize >= Math.ceil(size / 2))
            // The club never makes the categories smaller: it gives them room.
            if (data.club) {
                var without = createRow("position", data.height, 90,
                                        { width: data.width, visibleClub: false, categ: categories[0],
                                          club: "Arc Club de Lyon", categWidest: widest })
                compare(cells[0].font.pixelSize, cellOf(without, "categText").font.pixelSize)
            }
            // Each category is whole where it fits at the column's size and
            // elided where it does not; the widest one the list knew fits
            // unless even half the size is too large, and where it is drawn
            // smaller it fills its room.
            var drawn = cells[0].font.pixelSize
            var room = cells[0].width - cells[0].leftPadding - cells[0].rightPadding
            for (var j = 0; j < cells.length; ++j) {
                verify(cells[j].paintedWidth <= cells[j].width)
                compare(cells[j].truncated, widthOf(cells[j].text, drawn) > room + 0.5,
                        categories[j] + " at " + drawn + " in " + room + " px")
            }
            if (widthOf(cells[3].text, Math.ceil(size / 2)) <= room) {
                verify(!cells[3].truncated, "widest category cut in " + room + " px")
                if (drawn < size)
                    verify(widthOf(cells[3].text, drawn + 1) > room - 1,
                           "drawn at " + drawn + " in " + room + " px")
            }
        }

        // Categories that differ only at their end stay whole, club on or
        // off, on every screen up to the highest rows: where the list's
        // names are known, they take the room those names leave.
        function test_categoriesStayIdentifiable_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                heightsUpTo(highest, [20, 30, 60]).forEach(function(h) {
                    [true, false].forEach(function(club) {
                        rows.push({ tag: widths[w] + " h" + h + (club ? " club" : " no club"),
                                    width: widths[w], height: h, club: club })
                    })
                })
            }
            return rows
        }

        function test_categoriesStayIdentifiable(data) {
            var size = Math.max(1, Math.round(data.height * 90 / 100))
            var names = ["Lucas Berthelin", "Åsa Lindqvist"]
            var categories = ["Arc classique Seniors Hommes", "Arc classique Seniors Femmes"]
            for (var i = 0; i < 2; ++i) {
                var row = createRow("position", data.height, 90,
                                    { width: data.width, visibleClub: data.club, name: names[i],
                                      club: "Compagnie d'Arc de Rieumont", categ: categories[i],
                                      nameWidest: listWidest(names, size),
                                      categWidest: listWidest(categories, size) })
                verify(!cellOf(row, "categText").truncated, categories[i] + " cut")
                verify(!cellOf(row, "nameText").truncated, names[i] + " cut")
            }
        }

        // A tall accent alone does not draw a name smaller than its
        // neighbours': the names of a column keep one size, and only one
        // whose own ink is taller than the row is drawn smaller.
        function test_namesKeepOneSize_data() {
            var rows = []
            ;[20, 30, 60].forEach(function(h) {
                [90, 100].forEach(function(ratio) {
                    ["rank", "match", "position"].forEach(function(type) {
                        rows.push({ tag: type + " h" + h + " r" + ratio, type: type, height: h,
                                    fontRatio: ratio })
                    })
                })
            })
            return rows
        }

        function test_namesKeepOneSize(data) {
            var names = ["Julien Marchetti", "Åsa Holm", "Émile Dumont", "Ångström Çelik"]
            var sizes = []
            for (var i = 0; i < names.length; ++i) {
                var row = createRow(data.type, data.height, data.fontRatio,
                                    { width: 1920, name: names[i] })
                var name = cellOf(row, "nameText")
                var ink = inkHeight(name.text.replace(/[\u2068\u2069]/g, ""), name.rowPixelSize)
                if (ink + 1 > name.height)
                    verify(name.font.pixelSize < name.rowPixelSize, names[i] + " would be cut")
                else
                    sizes.push(name.font.pixelSize)
            }
            verify(sizes.length >= 2)
            for (var k = 1; k < sizes.length; ++k)
                compare(sizes[k], sizes[0], names.join(", ") + " drawn at " + sizes.join(" "))
        }

        // --- every number as readable as the name beside it

        // The width of the widest of some texts as a list measures them, at
        // a font size.
        function listWidest(texts, pixelSize) {
            inkRuler.font.pixelSize = pixelSize
            var widest = 0
            for (var i = 0; i < texts.length; ++i) {
                inkRuler.text = "\u2068" + texts[i] + "\u2069"
                widest = Math.max(widest, inkRuler.advanceWidth)
            }
            return widest
        }

        function inkHeight(text, pixelSize) {
            inkRuler.font.pixelSize = pixelSize
            inkRuler.text = text
            return inkRuler.tightBoundingRect.height
        }

        // The number cell of a row, whatever item holds it.
        function numberCell(row, name) {
            var cell = findChild(row, name)
            verify(cell, name)
            if (name.indexOf("volley") === 0 && cell.objectName !== "volleyText")
                cell = findChild(cell, "volleyText")
            waitForItemPolished(cell)
            return cell
        }

        // A number is whole, as sent, and its digits' ink is at least 0.8 of
        // the height of the capitals of the row's name (within the pixel by
        // which each is rounded).
        function verifyReadable(row, cell, shown) {
            compare(cell.text, shown)
            verify(!cell.truncated, shown + " cut in " + cell.width + " px")
            var name = cellOf(row, "nameText")
            var capitals = inkHeight("H", name.font.pixelSize)
            var digits = inkHeight(shown.replace(/[^0-9]/g, ""), drawnSize(cell))
            verify(digits >= 0.8 * capitals - 1,
                   shown + ": ink " + digits + " px beside capitals of " + capitals + " px")
        }

        function heightsUpTo(highest, heights) {
            return heights.filter(function(h, i) { return h < highest && heights.indexOf(h) === i })
                          .concat([highest])
        }

        // Ranks of one to five characters, tie markers included, in
        // rankings and team rankings whose longest rank is among them: each
        // whole, marker kept, as readable as the name, on every screen at
        // every row height the keys allow.
        function test_ranksAsReadableAsTheName_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = heightsUpTo(highest, [15, 20, 30, 60])
                for (var h = 0; h < heights.length; ++h) {
                    [90, 100].forEach(function(ratio) {
                        ["rank", "team"].forEach(function(type) {
                            rows.push({ tag: type + " " + widths[w] + " h" + heights[h] + " r" + ratio,
                                        type: type, width: widths[w], height: heights[h],
                                        fontRatio: ratio })
                        })
                    })
                }
            }
            return rows
        }

        function test_ranksAsReadableAsTheName(data) {
            var ranks = ["1", "12", "3ex", "12ex", "996ex", "12345", "--"]
            var size = Math.max(1, Math.round(data.height * data.fontRatio / 100))
            var widest = listWidest(ranks, size)
            for (var i = 0; i < ranks.length; ++i) {
                var row = createRow(data.type, data.height, data.fontRatio,
                                    { width: data.width, rank: ranks[i], rankWidest: widest,
                                      name: "Julien Marchetti", club: "Arc Club de Lyon",
                                      visibleClub: true })
                var cell = cellOf(row, "rankText")
                if (ranks[i] === "--") {
                    compare(cell.text, "--")
                    verify(!cell.truncated)
                    continue
                }
                verifyReadable(row, cell, ranks[i])
            }
        }

        // The results of matches with five three-digit volleys, 500 to 499
        // and a shoot-off won 501 to 500, on every screen at every row
        // height the keys allow: every volley and score whole and as
        // readable as the name, the score a quarter of the row off the
        // screen's edge, the name whole or keeping its narrowest column.
        function test_matchResultsReadable_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            var matches = [
                { tag: "500-499", outcomes: [MatchOutcome.Won, MatchOutcome.Lost], scores: [500, 499],
                  volleys: [[100, 100, 100, 100, 100], [100, 100, 100, 100, 99]] },
                { tag: "shoot-off 501-500", outcomes: [MatchOutcome.Lost, MatchOutcome.WonOnTieBreak],
                  scores: [500, 501], volleys: [[100, 100, 100, 100, 100], [100, 100, 100, 100, 100]] },
            ]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = heightsUpTo(highest, [15, 20, 30, 45, 60, 84, 127])
                for (var h = 0; h < heights.length; ++h) {
                    [90, 100].forEach(function(ratio) {
                        matches.forEach(function(match) {
                            rows.push({ tag: match.tag + " " + widths[w] + " h" + heights[h] + " r" + ratio,
                                        width: widths[w], height: heights[h], fontRatio: ratio,
                                        match: match })
                        })
                    })
                }
            }
            return rows
        }

        function test_matchResultsReadable(data) {
            var names = ["Lucas Berthelin", "Hugo Vandenbroucke"]
            var size = Math.max(1, Math.round(data.height * data.fontRatio / 100))
            var match = data.match
            var widest = [listWidest(["100", "99"], size),
                          listWidest(match.scores.map(String), size), listWidest(["128", "7"], size)]
            for (var a = 0; a < 2; ++a) {
                var row = createRow("match", data.height, data.fontRatio,
                                    { width: data.width, rank: a === 0 ? "128" : "7", name: names[a],
                                      volleys: match.volleys[a], markers: [true, false, true, false, true],
                                      score: match.scores[a], outcome: match.outcomes[a],
                                      volleySlots: 5, nameWidest: listWidest(names, size),
                                      numberWidest: widest })
                var name = cellOf(row, "nameText")
                if (name.truncated) {
                    verify(name.width >= Math.min(Math.floor(data.width / 4), 5 * data.height) - 1,
                           "name column " + name.width + " of " + data.width)
                }
                for (var v = 0; v < 5; ++v)
                    verifyReadable(row, numberCell(row, "volley" + (v + 1)), String(match.volleys[a][v]))
                var score = numberCell(row, "scoreText")
                verifyReadable(row, score, String(match.scores[a]))
                verify(data.width - drawnSpan(row, score).right >= data.height / 4 - 0.5,
                       "score ends at " + drawnSpan(row, score).right)
            }
        }

        // The numbers of a ranking row and a team's score, as readable as
        // the name on every screen at every row height the keys allow; at the
        // highest rows the club gives way before the numbers are narrowed.
        function test_rankingNumbersAsReadableAsTheName_data() {
            var rows = []
            var widths = [1280, 1920, 3840]
            for (var w = 0; w < widths.length; ++w) {
                var highest = Math.min(150, ScreenGrid.highestRowHeight(widths[w]))
                var heights = heightsUpTo(highest, [15, 20, 30, 45, 60, 90])
                for (var h = 0; h < heights.length; ++h) {
                    [90, 100].forEach(function(ratio) {
                        rows.push({ tag: widths[w] + " h" + heights[h] + " r" + ratio,
                                    width: widths[w], height: heights[h], fontRatio: ratio })
                    })
                }
            }
            return rows
        }

        function test_rankingNumbersAsReadableAsTheName(data) {
            var size = Math.max(1, Math.round(data.height * data.fontRatio / 100))
            var row = createRow("rank", data.height, data.fontRatio,
                                { width: data.width, rank: "996ex", name: "Manon Montabert",
                                  club: "Compagnie d'Arc de Rieumont", visibleClub: true,
                                  volley: 60, score: 1198, overallScore: 2395,
                                  rankWidest: listWidest(["996ex"], size),
                                  nameWidest: listWidest(["Manon Montabert"], size),
                                  numberWidest: [listWidest(["(60)"], size), listWidest(["1198"], size),
                                                 listWidest(["2395"], size)] })
            verifyReadable(row, numberCell(row, "volleyText"), "(60)")
            verifyReadable(row, numberCell(row, "scoreText"), "1198")
            verifyReadable(row, numberCell(row, "overallScoreText"), "2395")
            // A club shown leaves the numbers their cells at full width.
            if (findChild(row, "clubText").visible)
                verify(numberCell(row, "scoreText").width
                       >= ScreenGrid.cell(ScreenGrid.numberCell, data.height))

            var team = createRow("team", data.height, data.fontRatio,
                                 { width: data.width, rank: "12ex", name: "Archers du Val de Loire",
                                   score: 3450 })
            var teamScore = numberCell(team, "scoreText")
            verifyReadable(team, teamScore, "3450")
            verify(data.width - drawnSpan(team, teamScore).right >= data.height / 4 - 0.5,
                   "team score ends at " + drawnSpan(team, teamScore).right)
        }

        // The eye goes from a typical name to its numbers across no more
        // than a third of the screen, in a list whose longest name is much
        // longer, club on or off, at the default row heights of 1080p and
        // 4K; a team's score and a match's volleys likewise.
        function test_numbersFollowTheNames_data() {
            var rows = []
            var screens = [[1920, 30], [3840, 60]]
            for (var i = 0; i < screens.length; ++i) {
                [true, false].forEach(function(club) {
                    rows.push({ tag: screens[i][0] + (club ? " club" : " no club"), width: screens[i][0],
                                height: screens[i][1], club: club })
                })
            }
            return rows
        }

        function test_numbersFollowTheNames(data) {
            var size = Math.round(data.height * 90 / 100)
            var names = ["Léa Marchetti", "Jean-Baptiste de Montalembert-Vaudrey"]
            var clubs = ["Arc Club de Lyon", "Compagnie d'Arc de Saint-Rémy-de-Provence"]
            var row = createRow("rank", data.height, 90,
                                { width: data.width, name: names[0], club: clubs[0],
                                  visibleClub: data.club, volley: 28, score: 580, overallScore: 1150,
                                  nameWidest: listWidest(names, size), clubWidest: listWidest(clubs, size) })
            var before = cellOf(row, data.club ? "clubText" : "nameText")
            var textEnd = before.mapToItem(row, 0, 0).x + before.paintedWidth
            var first = numberSpan(row, "volleyText")
            verify(first.left - textEnd <= data.width / 3,
                   "text ends at " + textEnd + ", numbers start at " + first.left)
            // Nothing is cut for it, and the widest name still fits.
            verify(!before.truncated)
            verify(cellOf(row, "nameText").width >= listWidest(names, size))

            var teams = ["Arc Club de Lyon", "Compagnie d'Arc de Saint-Rémy-de-Provence"]
            var team = createRow("team", data.height, 90,
                                 { width: data.width, rank: "1", name: teams[0], score: 3450,
                                   nameWidest: listWidest(teams, size) })
            var teamName = cellOf(team, "nameText")
            var score = numberSpan(team, "scoreText")
            verify(score.left - (teamName.x + teamName.paintedWidth) <= data.width / 3,
                   "team score starts at " + score.left)

            var match = createRow("match", data.height, 90,
                                  { width: data.width, rank: "1", name: names[0], score: 6,
                                    volleys: [27, 28, 26, -1, -1], nameWidest: listWidest(names, size) })
            var matchName = cellOf(match, "nameText")
            var volley = numberSpan(match, "volley1")
            verify(volley.left - (matchName.mapToItem(match, 0, 0).x + matchName.paintedWidth)
                   <= data.width / 3, "first volley starts at " + volley.left)
        }

        // Accents and descenders stay inside their row at every font ratio,
        // Greek and Arabic names, a winner's name on white, and headings.
        function test_glyphsStayInsideTheRow_data() {
            var names = [["latin", "Émilie Gégoûy-Pjqy"], ["greek", "Ξενοφών Ρόδιος ξρς"],
                         ["arabic", "\u0645\u062d\u0645\u062f \u0627\u0644\u0639\u0644\u064a \u062c\u064a"]]
            var rows = []
            var heights = [20, 30, 60]
            var ratios = [90, 100]
            for (var n = 0; n < names.length; ++n) {
                for (var h = 0; h < heights.length; ++h) {
                    for (var r = 0; r < ratios.length; ++r) {
                        var common = " " + names[n][0] + " h" + heights[h] + " r" + ratios[r]
                        rows.push({ tag: "match winner" + common, type: "match", height: heights[h],
                                    fontRatio: ratios[r], props: { name: names[n][1], outcome: MatchOutcome.Won } })
                        rows.push({ tag: "heading" + common, type: "title", height: heights[h],
                                    fontRatio: ratios[r], props: { name: names[n][1] } })
                        rows.push({ tag: "ranking" + common, type: "rank", height: heights[h],
                                    fontRatio: ratios[r], props: { name: names[n][1] } })
                    }
                }
            }
            return rows
        }

        function test_glyphsStayInsideTheRow(data) {
            inkOutside(components[data.type], data.props, data.height, data.fontRatio,
                       data.type === "title" ? "titleText" : "nameText", 900)
        }

        // Fails where a row drawn on the stage leaves ink above or below
        // itself within the first `scanTo` pixels; returns the row.
        function inkOutside(component, rowProps, height, fontRatio, cellName, scanTo) {
            stage.visible = true
            var props = { x: 0, y: height, width: 1280 }
            for (var key in rowProps)
                props[key] = rowProps[key]
            props.height = height
            props.fontRatio = fontRatio
            var row = createTemporaryObject(component, stage, props)
            waitForItemPolished(findChild(row, cellName))
            var image = grabImage(stage)
            stage.visible = false
            // The faint edge of a smoothed glyph may touch the next pixel.
            var isStage = function(x, y) {
                var p = image.pixel(x, y)
                return Math.abs(p.r - 1) + p.g + Math.abs(p.b - 1) < 0.6
            }
            // Ink over an edge stays near it.
            for (var y = Math.floor(height / 2); y < Math.ceil(2.5 * height); ++y) {
                if (y >= height && y < 2 * height)
                    continue
                for (var x = 0; x < scanTo; ++x) {
                    if (!isStage(x, y))
                        fail("ink at " + x + "," + y + " outside the row from " + height
                             + " to " + (2 * height))
                }
            }
            return row
        }

        // A wide screen lays the list out in columns side by side, as many
        // as keep the names of the document whole and its numbers at full
        // size ("auto"), or the operator's choice where those fit; each
        // column shows its rows so, inside the column, and a 4K screen shows
        // twice the archers of one column.
        function test_columnLayouts_data() {
            var national = "ranking-national.json"
            return [
                { tag: "1280x720, rows of 20", width: 1280, height: 720, h: 20,
                  document: national, chosen: 0, columns: 2 },
                { tag: "1280x720, rows of 30", width: 1280, height: 720, h: 30,
                  document: national, chosen: 0, columns: 1 },
                { tag: "1280x720, highest rows", width: 1280, height: 720, h: 150,
                  document: national, chosen: 0, columns: 1 },
                { tag: "1920x1080, rows of 30", width: 1920, height: 1080, h: 30,
                  document: national, chosen: 0, columns: 2 },
                { tag: "1920x1080, rows of 45", width: 1920, height: 1080, h: 45,
                  document: national, chosen: 0, columns: 1 },
                { tag: "1920x1080, 3 asked", width: 1920, height: 1080, h: 30,
                  document: national, chosen: 3, columns: 2 },
                { tag: "1920x1080 teams that one column shows whole", width: 1920, height: 1080,
                  h: 30, document: "ranking-teams-cut.json", chosen: 0, columns: 1 },
                { tag: "1920x1080 teams, rows of 45", width: 1920, height: 1080, h: 45,
                  document: "ranking-teams-cut.json", chosen: 0, columns: 2 },
                { tag: "2560x1440, rows of 40", width: 2560, height: 1440, h: 40,
                  document: national, chosen: 0, columns: 2 },
                { tag: "2560x1440, rows of 20", width: 2560, height: 1440, h: 20,
                  document: national, chosen: 0, columns: 3 },
                { tag: "3840x2160, rows of 60", width: 3840, height: 2160, h: 60,
                  document: national, chosen: 0, columns: 2, archers: 60 },
                { tag: "3840x2160, 1 asked", width: 3840, height: 2160, h: 60,
                  document: national, chosen: 1, columns: 1 },
                { tag: "3840x2160, rows of 40", width: 3840, height: 2160, h: 40,
                  document: national, chosen: 0, columns: 3 },
                { tag: "3840x2160, highest rows", width: 3840, height: 2160, h: 150,
                  document: national, chosen: 0, columns: 1 },
                { tag: "3840x2160 targets, rows of 60", width: 3840, height: 2160, h: 60,
                  document: "positions-trispot.json", chosen: 0, columns: 2 },
            ]
        }

        // The visible rows of the list in column `c` of the view, with their
        // name text, below the header and the subtitle bands.
        function rowsOfColumn(view, c, h) {
            var list = findChild(view, c === 0 ? "scrollingList" : "scrollingList" + c)
            verify(list, "column " + c)
            var rows = []
            list.forceLayout()
            for (var i = 0; i < list.count; ++i) {
                var loader = list.itemAtIndex(i)
                if (!loader || !loader.visible || !loader.item)
                    continue
                var top = loader.mapToItem(list, 0, 0).y
                var name = findChild(loader.item, "nameText")
                if (top >= 2 * h && top + h <= list.height && name)
                    rows.push({ row: loader.item, name: name, where: "column " + c + " row " + i })
            }
            return rows
        }

        // Once the columns have told the model the room their rows have, and
        // the lists have absorbed what that changed: rows a list lets go of
        // are deleted at the next turn of the event loop.
        function settle(view) {
            var first = findChild(view, "scrollingList")
            tryVerify(function() {
                return view._toldArea === first.height * view.columnCount
                        - (view.columnCount - 1) * listModel.rowHeight
            })
            waitForRendering(view)
        }

        function test_columnLayouts(data) {
            sceneFixture.reset()
            settings.set("columns", 1)
            verify(sceneFixture.loadDocument(data.document))
            var holder = createTemporaryObject(appViewComponent, scene,
                                               { width: data.width, height: data.height })
            var view = holder.view
            listModel.setRowHeight(data.h)
            var h = listModel.rowHeight
            compare(view.columnCount, 1)
            tryVerify(function() { return findChild(view, "scrollingList").count > 0 })
            settle(view)
            // The size one column draws the numbers of each row type at.
            var usual = {}
            var single = rowsOfColumn(view, 0, h)
            for (var r = 0; r < single.length; ++r) {
                var number = findChild(single[r].row, "scoreText")
                if (number && number.visible && number.text !== "")
                    usual[single[r].row.objectName] = number.font.pixelSize
            }

            settings.set("columns", data.chosen)
            compare(view.columnCount, data.columns, "at rows of " + h)
            settle(view)
            // The panel says when the screen shows fewer than chosen.
            compare(findChild(view, "columnsNote").text,
                    data.chosen > data.columns
                    ? "écran trop étroit : " + data.columns
                      + (data.columns > 1 ? " affichées" : " affichée")
                    : "")
            var gap = ScreenGrid.cell(ScreenGrid.columnGap, h)
            var width = ScreenGrid.columnWidth(data.width, h, data.columns)
            var archers = {}
            var right = -gap
            for (var c = 0; c < ScreenGrid.mostColumns; ++c) {
                var list = findChild(view, c === 0 ? "scrollingList" : "scrollingList" + c)
                verify(list, "column " + c)
                if (c >= data.columns) {
                    verify(!list.visible || list.count === 0, "column " + c + " in use")
                    continue
                }
                var at = list.mapToItem(view, 0, 0)
                compare(list.width, width)
                verify(at.x >= right + gap - 0.5, "column " + c + " at " + at.x)
                verify(at.x + list.width <= data.width + 0.5, "column " + c + " ends past the screen")
                right = at.x + list.width
                tryVerify(function() { return list.count > 0 }, 5000, "column " + c + " has rows")
                var rows = rowsOfColumn(view, c, h)
                verify(rows.length > 0, "column " + c + " shows rows")
                for (var i = 0; i < rows.length; ++i) {
                    var row = rows[i].row
                    var name = rows[i].name
                    var where = rows[i].where + " " + name.text
                    // The name whole and at the row's size; the numbers at
                    // the size one column draws them at.
                    waitForItemPolished(name)
                    verify(!name.truncated, where + " cut")
                    compare(drawnSize(name), name.rowPixelSize, where)
                    var score = findChild(row, "scoreText")
                    if (score && score.visible && score.text !== "" && usual[row.objectName])
                        compare(score.font.pixelSize, usual[row.objectName], where + " score")
                    var ends = row.mapToItem(list, row.width, 0).x
                    verify(ends <= list.width + 0.5, where + " ends at " + ends)
                    if (row.objectName === "rankRow")
                        archers[name.text] = true
                }
                // Standing still, no column but the last ends with a heading
                // whose rows are in the next.
                if (!listModel.scroll && c + 1 < data.columns) {
                    var lastType = -1
                    for (var k = 0; k < list.count; ++k) {
                        var shown = list.itemAtIndex(k)
                        if (shown && shown.visible && shown.rowType !== RowType.Blank)
                            lastType = shown.rowType
                    }
                    verify(lastType !== RowType.Categ && lastType !== RowType.Title,
                           "column " + c + " ends with a heading")
                }
            }
            if (data.archers)
                verify(Object.keys(archers).length >= data.archers,
                       Object.keys(archers).length + " archers on screen")
            sceneFixture.reset()
        }

        // The whole picture keeps inside the TV margin, and the row height
        // stops where the width would break the rows, saying why.
        function test_sceneKeepsInsideTheMargin_data() {
            return [
                { tag: "720p, no margin", width: 1280, height: 720, margin: 0 },
                { tag: "720p, 5 %", width: 1280, height: 720, margin: 5 },
                { tag: "1080p, 3 %", width: 1920, height: 1080, margin: 3 },
            ]
        }

        function test_sceneKeepsInsideTheMargin(data) {
            sceneFixture.reset()
            controller.setScreenMargin(data.margin)
            var holder = createTemporaryObject(appViewComponent, scene,
                                               { width: data.width, height: data.height })
            var view = holder.view
            var left = Math.round(data.width * data.margin / 100)
            var top = Math.round(data.height * data.margin / 100)
            var names = ["header", "marquee", "scrollingList", "subtitleHeader", "configPanel",
                         "toaster"]
            for (var i = 0; i < names.length; ++i) {
                var item = findChild(view, names[i])
                verify(item, names[i])
                var at = item.mapToItem(view, 0, 0)
                verify(at.x >= left && at.x + item.width <= data.width - left + 0.5,
                       names[i] + " from " + at.x + " to " + (at.x + item.width))
                verify(at.y >= top && at.y + item.height <= data.height - top + 0.5,
                       names[i] + " from " + at.y + " to " + (at.y + item.height))
            }
            var area = findChild(view, "safeArea")
            compare(area.clip, data.margin > 0)

            var list = findChild(view, "listArea")
            var ceiling = listModel.rowHeightCeiling
            compare(ceiling, Math.min(150, ScreenGrid.highestRowHeight(list.width)))
            listModel.setRowHeight(150)
            compare(listModel.rowHeight, ceiling)
            if (ceiling < 150) {
                view.forceActiveFocus()
                keyClick(Qt.Key_Down)
                compare(listModel.rowHeight, ceiling)
                compare(findChild(view, "toaster").text, "Hauteur maximale pour la largeur de l'écran")
            }
            controller.setScreenMargin(0)
            sceneFixture.reset()
        }
    }
}
