import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"
import Kolven.Model 1.0

// The row of column headings: off unless asked for; on, it stays under the
// header, the list gives it one row, and each heading stands over its
// column, aligned as the column's texts are, never over its neighbour, for
// every row type on every screen size.
Item {
    id: scene
    width: 1920
    height: 1080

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
        id: space
        text: " "
    }

    TestCase {
        name: "Headings"
        when: windowShown

        function init() {
            sceneFixture.reset()
        }

        function cleanup() {
            sceneFixture.reset()
        }

        function child(parentItem, name) {
            var item = findChild(parentItem, name)
            verify(item, name)
            return item
        }

        function makeView(width, height) {
            var holder = createTemporaryObject(appViewComponent, scene,
                                               { width: width, height: height })
            verify(holder)
            return holder.view
        }

        // The first row of `name` the list shows wholly below the heading
        // row and the band under it.
        function shownRow(view, list, name, below) {
            var loaders = list.contentItem.children
            for (var i = 0; i < loaders.length; ++i) {
                var row = loaders[i].item
                if (!row || row.objectName !== name || !loaders[i].visible)
                    continue
                var top = row.mapToItem(view, 0, 0).y
                if (top >= below && top + row.height <= view.height)
                    return row
            }
            return null
        }

        function test_offByDefault() {
            compare(settings.columnHeadings, false)
            var view = makeView(1920, 1080)
            verify(sceneFixture.loadDocument("sample"))
            var headings = child(view, "headingRow")
            verify(!headings.visible)
            compare(child(view, "scrollingList").y, 0)
            compare(child(view, "subtitleHeader").y, child(view, "header").height)
        }

        function test_headingsOverTheirColumns_data() {
            var sizes = [[1280, 720], [1920, 1080], [3840, 2160]]
            var types = [
                { type: "ranking", document: "sample", row: "rankRow", rowType: RowType.Rank,
                  club: true, shown: ["nameText", "clubText", "volleyText", "scoreText",
                                      "overallScoreText", "positionBox"] },
                { type: "teams", document: "ranking-teams.json", row: "teamRow",
                  rowType: RowType.Team, shown: ["nameText", "scoreText"] },
                { type: "targets", document: "positions-six.json", row: "positionRow",
                  rowType: RowType.Position, club: true,
                  shown: ["nameText", "clubText", "categText", "positionBox"] },
                { type: "matches", document: "matches-tiebreak.json", row: "matchRow",
                  rowType: RowType.Match, shown: ["nameBox", "volleyGroup", "scoreText"] },
            ]
            var rows = []
            for (var s = 0; s < sizes.length; ++s) {
                for (var t = 0; t < types.length; ++t) {
                    var row = Object.create(types[t])
                    row.tag = types[t].type + " at " + sizes[s][0] + "x" + sizes[s][1]
                    row.width = sizes[s][0]
                    row.height = sizes[s][1]
                    rows.push(row)
                }
            }
            return rows
        }

        function test_headingsOverTheirColumns(data) {
            settings.set("columnHeadings", true)
            settings.set("clubChecked", data.club === true)
            var view = makeView(data.width, data.height)
            // The rows a first start gives such a screen.
            listModel.setRowHeight(Math.round(data.height / 36))
            verify(sceneFixture.loadDocument(data.document))
            var list = child(view, "scrollingList")
            var headings = child(view, "headingRow")
            var header = child(view, "header")
            verify(headings.visible)
            compare(headings.y, header.y + header.height)
            compare(headings.height, listModel.rowHeight)
            // The list gives the heading row one row: its top row is under it.
            compare(list.mapToItem(view, 0, 0).y, headings.mapToItem(view, 0, 0).y)
            compare(list.height, data.height - headings.height)
            tryCompare(list, "resultType", data.rowType)

            var below = headings.y + 2 * headings.height
            var row = null
            tryVerify(function() {
                row = shownRow(view, list, data.row, below)
                return row !== null
            }, 5000, data.row + " shown")
            waitForRendering(view)

            var nameText = child(row, "nameText")
            space.font.family = nameText.font.family
            space.font.pixelSize = nameText.font.pixelSize
            var lead = Math.ceil(space.advanceWidth) + 1
            var drawn = []
            var cells = row.headingCells
            for (var i = 0; i < cells.length; ++i) {
                var cell = cells[i]
                var heading = child(headings, "heading-" + cell.key)
                if (data.shown.indexOf(cell.key) >= 0)
                    verify(heading.visible, cell.key + " has its heading")
                if (!heading.visible)
                    continue
                // The column as the row on screen draws it.
                var column = child(row, cell.key)
                var left = column.mapToItem(view, 0, 0).x
                var right = left + column.width
                var start = heading.mapToItem(view, 0, 0).x
                var slack = heading.width - heading.contentWidth
                if (heading.horizontalAlignment === Text.AlignHCenter)
                    start += slack / 2
                else if (heading.horizontalAlignment === Text.AlignRight)
                    start += slack
                var end = start + heading.contentWidth
                verify(start >= left - 0.5 && end <= right + 0.5,
                       cell.key + ": heading from " + start + " to " + end + ", column from "
                       + left + " to " + right)
                verify(Math.abs(heading.y + heading.height / 2 - headings.height / 2)
                       <= headings.height / 2)
                compare(heading.horizontalAlignment, cell.align)
                if (cell.align === Text.AlignHCenter) {
                    verify(Math.abs((start + end) / 2 - (left + right) / 2) <= 1,
                           cell.key + ": centred over its column")
                } else if (cell.align === Text.AlignRight) {
                    // Its right edge is the numbers' right edge.
                    var numbers = right - column.rightPadding
                    verify(Math.abs(end - numbers) <= 1,
                           cell.key + ": ends at " + end + ", its numbers at " + numbers)
                } else {
                    // Where the column's texts start, after their space.
                    verify(start - left <= (cell.lead ? lead : 1),
                           cell.key + ": starts at " + start + ", its column at " + left)
                }
                drawn.push({ key: cell.key, start: start, end: end })
            }
            drawn.sort(function(a, b) { return a.start - b.start })
            for (var j = 1; j < drawn.length; ++j)
                verify(drawn[j - 1].end <= drawn[j].start,
                       drawn[j - 1].key + " runs into " + drawn[j].key)
            settings.set("columnHeadings", false)
        }

        // In a ranking with team categories after the individual ones, the
        // headings name the team's columns once the teams come up.
        function test_headingsFollowTheRowsThatComeUp() {
            settings.set("columnHeadings", true)
            settings.set("speed", 100)
            var view = makeView(1920, 1080)
            listModel.setRowHeight(45)
            verify(sceneFixture.loadDocument("ranking-teams-cut.json"))
            var list = child(view, "scrollingList")
            var headings = child(view, "headingRow")
            tryCompare(listModel, "scroll", true)
            tryCompare(list, "resultType", RowType.Rank)
            compare(child(headings, "heading-volleyText").text, "Volée")
            tryCompare(list, "resultType", RowType.Team, 20000)
            tryCompare(child(headings, "heading-nameText"), "text", "Équipe")
            tryCompare(list, "resultType", RowType.Rank, 20000)
        }

        function test_switchedOffGivesTheRowBack() {
            settings.set("columnHeadings", true)
            var view = makeView(1920, 1080)
            verify(sceneFixture.loadDocument("sample"))
            var list = child(view, "scrollingList")
            compare(list.mapToItem(view, 0, 0).y, listModel.rowHeight)
            settings.set("columnHeadings", false)
            compare(list.mapToItem(view, 0, 0).y, 0)
            compare(list.height, 1080)
            verify(!child(view, "headingRow").visible)
        }
    }
}
