import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"

// Texts in cells of fixed width: drawn at the row's font size when they fit,
// just small enough to fit down to half that size, and only then elided;
// never wider than their cell, never touching their neighbour. Texts from
// documents start where their column starts whatever their direction.
Item {
    id: scene
    width: 1400
    height: 800

    // The window's black, behind the rows.
    Rectangle {
        anchors.fill: parent
        color: "black"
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
                ["position", "categText", { categ: "Arc nu" }, "\u2068Arc nu\u2069"],
                ["position", "categText", { categ: "Arc classique Seniors Hommes" },
                 "\u2068Arc classique Seniors Hommes\u2069"],
                ["position", "categText", { categ: "Arc classique Seniors Hommes, Vétérans et Super-Vétérans" },
                 "\u2068Arc classique Seniors Hommes, Vétérans et Super-Vétérans\u2069"],
                ["position", "categText", { categ: "\u0642\u0648\u0633 \u0643\u0644\u0627\u0633\u064a\u0643\u064a \u0631\u062c\u0627\u0644" },
                 "\u2068\u0642\u0648\u0633 \u0643\u0644\u0627\u0633\u064a\u0643\u064a \u0631\u062c\u0627\u0644\u2069"],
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
            // Rows as wide as the screens where such rows are seen.
            var props = { width: data.height > 60 ? 3840 : 1280 }
            for (var key in data.props)
                props[key] = data.props[key]
            var row = createRow(data.type, data.height, data.fontRatio, props)
            var cell = cellOf(row, data.cell)
            compare(cell.text, data.text)
            var room = cell.width - cell.leftPadding - cell.rightPadding
            var size = Math.max(1, Math.round(data.share * data.height * data.fontRatio / 100))
            var half = Math.max(1, Math.ceil(size / 2))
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
            if (cell.truncated) {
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

        // The band under the header holds its text whole, descenders included.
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
            var band = createTemporaryObject(subtitleComponent, scene,
                                             { height: data.height, fontRatio: data.fontRatio })
            verify(band)
            var label = cellOf(band, "subtitleText")
            verify(label.y >= 0)
            verify(label.y + label.topPadding + label.paintedHeight <= band.height,
                   label.paintedHeight + " in " + band.height)
            verify(label.paintedWidth <= band.width)
            var size = Math.max(1, Math.round(data.height * data.fontRatio / 100))
            ruler.font.pixelSize = size
            ruler.text = label.text
            if (ruler.implicitHeight <= band.height && ruler.implicitWidth <= label.width - label.leftPadding - label.rightPadding)
                fuzzyCompare(label.paintedHeight, ruler.implicitHeight, 0.01)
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
            var row = createRow(data.type, 30, 90, data.props)
            if (data.type === "match")
                row.winner = true // black on white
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
    }
}
