import QtQuick 2.13
import QtTest 1.2
import "qrc:/qml"

// The list's steps, its wrap at half the rows, rowIndex, start and stop, the
// choice of the row delegate, and its offset across a new document.
Item {
    id: scene
    width: 800
    height: 600

    ListModel {
        id: doubledRows
    }

    ListModel {
        id: everyType
    }

    TestCase {
        name: "ScrollingList"
        when: windowShown

        Component {
            id: listComponent
            ScrollingList {
                width: 800
                height: 30
                listRowHeight: 10
                duration: 20
            }
        }

        Component {
            id: liveListComponent
            ScrollingList {
                width: 800
                height: 100
                model: listModel
                listRowHeight: listModel.rowHeight
                scroll: listModel.scroll
                duration: 100000
                Component.onCompleted: listModel.setScrollAreaHeight(height)
            }
        }

        SignalSpy {
            id: rowIndexSpy
            signalName: "rowIndexChanged"
        }

        function fillDoubled(rowsOnce) {
            doubledRows.clear()
            for (var i = 0; i < 2 * rowsOnce; ++i)
                doubledRows.append({ rowType: "blank" })
        }

        function createList(properties) {
            var list = createTemporaryObject(listComponent, scene, properties)
            verify(list)
            rowIndexSpy.target = list
            rowIndexSpy.clear()
            return list
        }

        // Moves the view and lets the list go on from there.
        function stepFrom(list, offset) {
            list.contentY = offset
            list.restartScrolling()
        }

        function test_stepsWrapAtHalfTheRows() {
            fillDoubled(4)
            var list = createList({ model: doubledRows })
            var indexes = []
            var highest = 0
            list.rowIndexChanged.connect(function() { indexes.push(list.rowIndex) })
            list.contentYChanged.connect(function() { highest = Math.max(highest, list.contentY) })
            tryVerify(function() { return indexes.length >= 9 }, 20000)
            compare(indexes.slice(0, 9), [1, 2, 3, 0, 1, 2, 3, 0, 1])
            verify(highest <= 4 * 10, "offset went to " + highest)
        }

        function test_goesOnFromWhereTheViewStands_data() {
            return [
                { tag: "on a row", rowHeight: 10, offset: 20, start: 20, row: 2 },
                { tag: "between rows: not realigned", rowHeight: 10, offset: 25, start: 25, row: 2 },
                { tag: "fraction kept", rowHeight: 10, offset: 24.6, start: 24.6, row: 2 },
                { tag: "last row before the wrap", rowHeight: 10, offset: 39, start: 39, row: 3 },
                { tag: "half the rows wraps", rowHeight: 10, offset: 40, start: 0, row: 0 },
                { tag: "beyond half wraps", rowHeight: 10, offset: 55, start: 0, row: 0 },
                { tag: "new row height", rowHeight: 15, offset: 31, start: 31, row: 2 },
                { tag: "new row height wraps at its half", rowHeight: 15, offset: 60, start: 0, row: 0 },
            ]
        }

        function test_goesOnFromWhereTheViewStands(data) {
            fillDoubled(4)
            // A pixel in 100 ms: the view is seen leaving its start.
            var list = createList({ model: doubledRows, duration: 100 * data.rowHeight })
            list.listRowHeight = data.rowHeight
            stepFrom(list, data.offset)
            compare(list.rowIndex, data.row)
            tryVerify(function() { return list.contentY > data.start }, 5000)
            verify(list.contentY < data.start + data.rowHeight, "at " + list.contentY)
        }

        function test_stopAndStart() {
            fillDoubled(4)
            var list = createList({ model: doubledRows, duration: 1000 })
            stepFrom(list, 20)
            compare(list.rowIndex, 2)
            list.scroll = false
            compare(list.contentY, 0)
            compare(list.rowIndex, 2) // left where it was
            waitForRendering(list)
            compare(list.contentY, 0)
            list.scroll = true
            compare(list.rowIndex, 0)
            tryVerify(function() { return list.contentY > 0 }, 5000)
        }

        function test_standingListDoesNotMove() {
            fillDoubled(4)
            var list = createList({ model: doubledRows, scroll: false })
            waitForRendering(list)
            compare(list.contentY, 0)
            compare(rowIndexSpy.count, 0)
        }

        // Rows kept by the cache buffer out of sight are not drawn; the rows
        // on screen during the current row are.
        function test_rowsOutOfSightAreNotDrawn() {
            fillDoubled(50)
            var list = createList({ model: doubledRows, duration: 100000 })
            function drawn(row) {
                return list.itemAtIndex(row).visible
            }
            stepFrom(list, 200)
            // The view fills its cache buffer a few rows at a time.
            tryVerify(function() {
                return [19, 20, 25, 60].every(function(row) { return list.itemAtIndex(row) })
            }, 5000)
            compare([19, 20, 21, 22, 23, 24, 60].map(drawn),
                    [false, true, true, true, true, false, false])
            stepFrom(list, 215)
            compare([20, 21, 24, 25].map(drawn), [false, true, true, false])
        }

        function fullRow(type) {
            return {
                rowType: type, name: "Nom", club: "Club", rank: "1", position: "1A",
                volley: 28, score: 280, overallScore: 560, trend: 1, shift: 2,
                currentRound: true, span: 1, location: "", categ: "Cat", trispot: false,
                winner: false, matchVolley1: 27, matchVolley2: 28, matchVolley3: -1,
                matchVolley4: -1, matchVolley5: -1, matchMarker1: false,
                matchMarker2: true, matchMarker3: false, matchMarker4: false,
                matchMarker5: false
            }
        }

        function test_delegateByRowType() {
            var types = ["rank", "blank", "position", "cut", "categ", "title", "advert",
                         "team", "match", "unexpected", "rank"]
            var expected = ["rankRow", "blankRow", "positionRow", "cutRow", "titleRow",
                            "titleRow", "advertRow", "teamRow", "matchRow", "", "rankRow"]
            everyType.clear()
            for (var i = 0; i < types.length; ++i)
                everyType.append(fullRow(types[i]))
            var list = createList({ model: everyType, scroll: false, height: 400 })
            tryCompare(list, "count", types.length)
            // The unexpected row takes no room: ten rows of 10 pixels.
            tryCompare(list, "contentHeight", 100)
            for (i = 0; i < types.length; ++i) {
                var loader = list.itemAtIndex(i)
                verify(loader, "row " + i)
                compare(loader.item ? loader.item.objectName : "", expected[i], types[i])
                compare(loader.width, list.width)
                compare(loader.height, expected[i] === "" ? 0 : 10)
                if (loader.item)
                    compare(loader.item.height, 10)
            }
            compare(list.itemAtIndex(10).y, 90)
        }

        function test_newDocumentKeepsTheOffset() {
            sceneFixture.reset()
            verify(sceneFixture.loadDocument("sample"))
            var list = createTemporaryObject(liveListComponent, scene)
            tryCompare(list, "scroll", true)
            var h = list.listRowHeight
            stepFrom(list, 7 * h)
            verify(sceneFixture.loadDocument("sample"))
            compare(list.contentY, 7 * h)
            compare(list.rowIndex, 7)
            stepFrom(list, list.contentY + h)
            compare(list.rowIndex, 8)
        }

        function test_shorterDocumentClampsTheOffset() {
            sceneFixture.reset()
            verify(sceneFixture.loadDocument("sample"))
            var list = createTemporaryObject(liveListComponent, scene)
            tryCompare(list, "scroll", true)
            var h = list.listRowHeight
            var offset = (list.count / 2 - 1) * h
            stepFrom(list, offset)
            verify(sceneFixture.loadDocument("matches-tiebreak.json"))
            verify(list.scroll)
            verify((list.count / 2) * h <= offset, "the test needs a shorter document")
            // Past the end of the new rows: the list goes on from the top.
            tryCompare(list, "rowIndex", 0)
            verify(list.contentY - list.originY < h, "at " + (list.contentY - list.originY))
        }
    }
}
