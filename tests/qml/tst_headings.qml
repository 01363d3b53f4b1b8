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
            var ranking = { type: "ranking", document: "sample",
                            rowType: RowType.Rank, club: true,
                            shown: ["nameText", "clubText", "volleyText", "scoreText",
                                    "overallScoreText", "positionBox"] }
            var teams = { type: "teams", document: "ranking-teams.json",
                          rowType: RowType.Team, shown: ["nameText", "scoreText"] }
            var targets = { type: "targets", document: "positions-six.json",
                            rowType: RowType.Position, club: true,
                            shown: ["nameText", "clubText", "categText", "positionBox"] }
            var matches = { type: "matches", document: "matches-tiebreak.json",
                            rowType: RowType.Match, shown: ["nameBox", "volleyGroup", "scoreText"] }
            var types = [ranking, teams, targets, matches]
            var rows = []
            function add(type, tag, fields) {
                var row = Object.create(type)
                row.tag = type.type + " " + tag
                for (var key in fields)
                    row[key] = fields[key]
                rows.push(row)
            }
            // One column, with the rows a first start gives each screen.
            for (var s = 0; s < sizes.length; ++s) {
                for (var t = 0; t < types.length; ++t)
                    add(types[t], "at " + sizes[s][0] + "x" + sizes[s][1],
                        { width: sizes[s][0], height: sizes[s][1], columns: 1 })
            }
            // Columns side by side: each column's headings over its own rows.
            var national = { document: "ranking-national.json", shown: ranking.shown.filter(
                                 function(key) { return key !== "positionBox" }) }
            add(ranking, "in 2 columns at 1920x1080",
                { width: 1920, height: 1080, h: 30, columns: 2, document: national.document,
                  shown: national.shown })
            add(ranking, "in 2 columns at 3840x2160",
                { width: 3840, height: 2160, h: 60, columns: 2, document: national.document,
                  shown: national.shown })
            add(ranking, "in 3 columns at 3840x2160",
                { width: 3840, height: 2160, h: 40, columns: 3, document: national.document,
                  shown: national.shown })
            add(teams, "in 2 columns at 1920x1080",
                { width: 1920, height: 1080, h: 45, columns: 2, document: "ranking-teams-cut.json",
                  rowType: -1 })
            add(targets, "in 2 columns at 3840x2160",
                { width: 3840, height: 2160, h: 60, columns: 2, document: "positions-trispot.json",
                  shown: ["nameText", "categText", "positionBox"] })
            return rows
        }

        // The rows of each type, by the type.
        property var rowNames: {
            var names = {}
            names[RowType.Rank] = "rankRow"
            names[RowType.Team] = "teamRow"
            names[RowType.Position] = "positionRow"
            names[RowType.Match] = "matchRow"
            return names
        }

        function test_headingsOverTheirColumns(data) {
            settings.set("columnHeadings", true)
            settings.set("clubChecked", data.club === true)
            // The columns as many as fit, or the one asked for.
            settings.set("columns", data.columns > 1 ? 0 : 1)
            var view = makeView(data.width, data.height)
            listModel.setRowHeight(data.h ? data.h : Math.round(data.height / 36))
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
            tryCompare(view, "columnCount", data.columns)

            for (var c = 0; c < data.columns; ++c) {
                var columnList = c === 0 ? list : child(view, "scrollingList" + c)
                var columnHeadings = c === 0 ? headings : child(view, "headingRow" + c)
                verify(columnHeadings.visible, "column " + c)
                // Level with the first column's, as wide as its own column.
                compare(columnHeadings.mapToItem(view, 0, 0).y, headings.mapToItem(view, 0, 0).y)
                compare(columnHeadings.mapToItem(view, 0, 0).x,
                        columnList.mapToItem(view, 0, 0).x)
                compare(columnHeadings.width, columnList.width)
                if (data.rowType >= 0)
                    tryCompare(columnList, "resultType", data.rowType)
                else
                    tryVerify(function() { return columnList.resultType >= 0 }, 5000)
                tryCompare(columnHeadings, "rowType", columnList.resultType)
                // A column of another type of rows than the case's (the teams
                // after the archers) has its headings checked over its rows.
                var type = columnList.resultType
                checkColumn(view, columnList, columnHeadings, rowNames[type],
                            type === data.rowType ? data.shown : [], "column " + c + " ")
            }
            settings.set("columnHeadings", false)
        }

        // Each heading of `headings` stands over its column of a row of
        // `list`, aligned as the column's texts, and none runs into another.
        function checkColumn(view, list, headings, rowName, shown, where) {
            var below = headings.mapToItem(view, 0, 0).y + 2 * headings.height
            var row = null
            tryVerify(function() {
                return shownRow(view, list, rowName, below) !== null
            }, 5000, where + rowName + " shown")
            waitForRendering(view)
            // Found again once drawn: a list that scrolls lets rows go.
            tryVerify(function() {
                row = shownRow(view, list, rowName, below)
                return row !== null
            }, 5000, where + rowName + " shown")

            var nameText = child(row, "nameText")
            space.font.family = nameText.font.family
            space.font.pixelSize = nameText.font.pixelSize
            var lead = Math.ceil(space.advanceWidth) + 1
            var drawn = []
            var cells = row.headingCells
            for (var i = 0; i < cells.length; ++i) {
                var cell = cells[i]
                var heading = child(headings, "heading-" + cell.key)
                var name = where + cell.key
                if (shown.indexOf(cell.key) >= 0)
                    verify(heading.visible, name + " has its heading")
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
                       name + ": heading from " + start + " to " + end + ", column from "
                       + left + " to " + right)
                verify(Math.abs(heading.y + heading.height / 2 - headings.height / 2)
                       <= headings.height / 2)
                compare(heading.horizontalAlignment, cell.align)
                if (cell.align === Text.AlignHCenter) {
                    verify(Math.abs((start + end) / 2 - (left + right) / 2) <= 1,
                           name + ": centred over its column")
                } else if (cell.align === Text.AlignRight) {
                    // Its right edge is the numbers' right edge.
                    var numbers = right - column.rightPadding
                    verify(Math.abs(end - numbers) <= 1,
                           name + ": ends at " + end + ", its numbers at " + numbers)
                } else {
                    // Where the column's texts start, after their space.
                    verify(start - left <= (cell.lead ? lead : 1),
                           name + ": starts at " + start + ", its column at " + left)
                }
                drawn.push({ key: cell.key, start: start, end: end })
            }
            drawn.sort(function(a, b) { return a.start - b.start })
            for (var j = 1; j < drawn.length; ++j)
                verify(drawn[j - 1].end <= drawn[j].start,
                       where + drawn[j - 1].key + " runs into " + drawn[j].key)
        }

        // In a ranking with team categories after the individual ones, the
        // headings name the team's columns once the teams come up.
        function test_headingsFollowTheRowsThatComeUp() {
            settings.set("columnHeadings", true)
            settings.set("speed", 100)
            // One column, which the document does not fill: it scrolls.
            settings.set("columns", 1)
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
