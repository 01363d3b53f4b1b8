import QtQuick 2.13
import QtTest 1.2
import Kolven.Model 1.0
import "qrc:/qml"

// The list's steps, its wrap at the end of a lap, rowIndex, start and stop, the
// choice of the row delegate, its offset across a new document, and the rows'
// textures: whole pixels while moving, the same picture as without, new
// values in the next picture, none out of sight.
Item {
    id: scene
    width: 800
    height: 600

    ListModel {
        id: plainRows
    }

    ListModel {
        id: everyType
    }

    // The rows over the black of the display's window, as in the scene.
    Component {
        id: blackListComponent
        Rectangle {
            property alias list: blackList
            property alias duration: blackList.duration
            width: 800
            height: 400
            color: "black"
            ScrollingList {
                id: blackList
                anchors.fill: parent
                rows: everyType
                listRowHeight: 37
                duration: 700
            }
        }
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
                rows: listModel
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

        function fillRows(rows) {
            plainRows.clear()
            for (var i = 0; i < rows; ++i)
                plainRows.append({ rowType: RowType.Blank })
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

        function test_stepsWrapAtTheLap() {
            fillRows(4)
            var list = createList({ rows: plainRows })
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
                { tag: "last row before the wrap", rowHeight: 10, offset: 38.5, start: 38.5, row: 3 },
                { tag: "a lap wraps", rowHeight: 10, offset: 40, start: 0, row: 0 },
                { tag: "beyond a lap wraps", rowHeight: 10, offset: 55, start: 0, row: 0 },
                { tag: "new row height", rowHeight: 15, offset: 31, start: 31, row: 2 },
                { tag: "new row height wraps at its lap", rowHeight: 15, offset: 60, start: 0, row: 0 },
            ]
        }

        function test_goesOnFromWhereTheViewStands(data) {
            fillRows(4)
            // A pixel in 500 ms: the view is seen leaving its start, and the
            // first place it takes after it is kept as it happens, so that a
            // test held up by a busy machine still sees where the view went
            // first (it would have to be held for a whole row to miss it).
            var list = createList({ rows: plainRows, duration: 500 * data.rowHeight })
            list.listRowHeight = data.rowHeight
            stepFrom(list, data.offset)
            compare(list.rowIndex, data.row)
            var firstMove = -1
            function keepFirstMove() {
                if (firstMove < 0 && list.contentY !== data.start)
                    firstMove = list.contentY
            }
            list.contentYChanged.connect(keepFirstMove)
            tryVerify(function() { return firstMove >= 0 }, 5000)
            list.contentYChanged.disconnect(keepFirstMove)
            // A lap down is the same picture as the top, where the view goes
            // on from.
            var lap = 4 * data.rowHeight
            var travelled = (firstMove - data.start + lap) % lap
            verify(travelled > 0 && travelled < data.rowHeight, "went to " + firstMove)
        }

        function test_stopAndStart() {
            fillRows(4)
            var list = createList({ rows: plainRows, duration: 1000 })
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
            fillRows(4)
            var list = createList({ rows: plainRows, scroll: false })
            waitForRendering(list)
            compare(list.contentY, 0)
            compare(rowIndexSpy.count, 0)
        }

        // Rows kept by the cache buffer out of sight are not drawn; the rows
        // on screen during the current row are.
        function test_rowsOutOfSightAreNotDrawn() {
            fillRows(100)
            var list = createList({ rows: plainRows, duration: 100000 })
            function drawn(row) {
                return list.itemAtIndex(row).visible
            }
            stepFrom(list, 200)
            // The view fills its cache buffer, a screen ahead of the rows
            // travelling up, a few rows at a time.
            tryVerify(function() {
                return [20, 25, 26].every(function(row) { return list.itemAtIndex(row) })
            }, 5000)
            compare([20, 21, 22, 23, 24, 25, 26].map(drawn),
                    [true, true, true, true, false, false, false])
            stepFrom(list, 215)
            compare([20, 21, 24, 25].map(drawn), [false, true, true, false])
        }

        // Rows inserted within the cache buffer, more than a screen holds:
        // the rows on screen are made at once, the ones ahead over the next
        // frames, not hundreds in one frame, and no more than the buffer
        // holds.
        function test_longInsertionMakesTheScreenFirst() {
            fillRows(5)
            var list = createList({ rows: plainRows, duration: 100000 })
            waitForRendering(list)
            var rows = []
            for (var i = 0; i < 2000; ++i)
                rows.push({ rowType: RowType.Blank })
            plainRows.insert(0, rows)
            list.forceLayout()
            verify([0, 1, 2].every(function(row) { return list.itemAtIndex(row) }))
            verify(!list.itemAtIndex(5), "rows ahead made with the screen")
            tryVerify(function() { return list.itemAtIndex(5) }, 10000)
            compare(list.cacheBuffer, list._cachePixels)
            verify(!list.itemAtIndex(100), "rows made beyond the buffer")
        }

        function fullRow(type) {
            return {
                rowType: type, name: "Nom", club: "Club", rank: "1", position: "1A",
                volley: 28, score: 280, overallScore: 560, trend: 1, shift: 2,
                currentRound: true, span: 1, location: "", categ: "Cat", trispot: false,
                winner: false, matchVolley1: 27, matchVolley2: 28, matchVolley3: -1,
                matchVolley4: -1, matchVolley5: -1, matchMarker1: false,
                matchMarker2: true, matchMarker3: false, matchMarker4: false,
                matchMarker5: false, standsOut: false
            }
        }

        function test_delegateByRowType() {
            // A type this list does not know (one the model never sends).
            var unexpected = 1000
            var types = [RowType.Rank, RowType.Blank, RowType.Position, RowType.Cut,
                         RowType.Categ, RowType.Title, RowType.Advert, RowType.Team,
                         RowType.Match, unexpected, RowType.Rank]
            var expected = ["rankRow", "blankRow", "positionRow", "cutRow", "titleRow",
                            "titleRow", "advertRow", "teamRow", "matchRow", "", "rankRow"]
            everyType.clear()
            for (var i = 0; i < types.length; ++i)
                everyType.append(fullRow(types[i]))
            var list = createList({ rows: everyType, scroll: false, height: 400 })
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
            var offset = (list.lapRows - 1) * h
            stepFrom(list, offset)
            verify(sceneFixture.loadDocument("matches-tiebreak.json"))
            verify(list.scroll)
            verify(list.lapRows * h <= offset, "the test needs a shorter document")
            // Past the end of the new rows: the list goes on from the top.
            tryCompare(list, "rowIndex", 0)
            verify(list.contentY - list.originY < h, "at " + (list.contentY - list.originY))
        }

        // Every drawn row type.
        function fillEveryDrawnType() {
            var types = [RowType.Rank, RowType.Position, RowType.Cut, RowType.Categ,
                         RowType.Title, RowType.Team, RowType.Match, RowType.Blank, RowType.Rank]
            everyType.clear()
            for (var i = 0; i < types.length; ++i)
                everyType.append(fullRow(types[i]))
        }

        function createBlackList(properties) {
            // The pace from the start: a list that set off at another pace
            // may stand a pixel further on.
            var holder = createTemporaryObject(blackListComponent, scene,
                                               { duration: properties.duration || 700 })
            verify(holder)
            for (var name in properties)
                holder.list[name] = properties[name]
            tryCompare(holder.list, "lapRows", everyType.count)
            return holder.list
        }

        function texts(item, found) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.visible && child.text !== undefined && child.font !== undefined)
                    found.push(child)
                texts(child, found)
            }
            return found
        }

        function test_textOnWholePixelsWhileMoving() {
            fillEveryDrawnType()
            // 37 pixels in 700 ms: most frames end between two pixels.
            var list = createBlackList({})
            var frames = 0
            var offPixel = []
            list.contentYChanged.connect(function() {
                ++frames
                for (var row = 0; row < list.count; ++row) {
                    var loader = list.itemAtIndex(row)
                    if (!loader || !loader.visible || !loader.item)
                        continue
                    texts(loader.item, []).forEach(function(text) {
                        var at = text.mapToItem(null, 0, 0)
                        if (at.x !== Math.round(at.x) || at.y !== Math.round(at.y))
                            offPixel.push(loader.item.objectName + " " + text.objectName
                                          + " at " + at.x + "," + at.y)
                    })
                }
            })
            tryVerify(function() { return frames >= 20 }, 10000)
            compare(offPixel, [])
        }

        // Pixels of two pictures of the same size whose colours differ by
        // more than `tolerance` in a channel.
        function differingPixels(a, b, tolerance) {
            var count = 0
            for (var y = 0; y < a.height; ++y) {
                for (var x = 0; x < a.width; ++x) {
                    var p = a.pixel(x, y)
                    var q = b.pixel(x, y)
                    if (Math.abs(p.r - q.r) * 255 > tolerance || Math.abs(p.g - q.g) * 255 > tolerance
                            || Math.abs(p.b - q.b) * 255 > tolerance)
                        ++count
                }
            }
            return count
        }

        // New values are in the next picture, not the texture of the old ones:
        // the same picture as a list that had them from the start, but for
        // the rounding of a few edge pixels.
        function test_rowTexturesShowNewValues() {
            fillEveryDrawnType()
            // Travelling, yet standing on its first pixel through the test.
            var list = createBlackList({ duration: 1e9 })
            list.parent.height = 6 * 37
            tryVerify(function() { return list.itemAtIndex(5) && list.itemAtIndex(5).textured })
            // A row is pictured only as far as it draws: the black after its
            // numbers is the window's.
            for (var i = 0; i <= 6; ++i) {
                var row = list.itemAtIndex(i)
                var trimmed = row.rowType === RowType.Rank || row.rowType === RowType.Team
                              || row.rowType === RowType.Match
                verify(trimmed ? row.pictureWidth < row.width : row.pictureWidth === row.width,
                       "row " + i + " pictured " + row.pictureWidth + " of " + row.width)
            }
            waitForRendering(list)
            var before = grabImage(list)
            var team = list.itemAtIndex(5).item
            var widestBefore = team.nameWidest
            everyType.setProperty(0, "score", 999)
            everyType.setProperty(5, "name", "Equipe nouvelle")
            // A row that stands out has its band across the whole row.
            everyType.setProperty(0, "standsOut", true)
            tryCompare(list.itemAtIndex(0), "pictureWidth", list.itemAtIndex(0).width)
            // The score follows the list's widest team name, measured again
            // once the batch of changes is over.
            tryVerify(function() { return team.nameWidest > widestBefore })
            waitForRendering(list)
            var changed = grabImage(list)
            verify(differingPixels(changed, before, 8) > 100, "the new values are not drawn")

            var fresh = createBlackList({ duration: 1e9 })
            fresh.parent.height = 6 * 37
            list.parent.visible = false
            tryVerify(function() { return fresh.itemAtIndex(5) && fresh.itemAtIndex(5).textured })
            waitForRendering(fresh)
            compare(differingPixels(changed, grabImage(fresh), 8), 0, "the textures show old values")

            // The textures hold the picture of the rows, upright, text drawn
            // as the rows draw it.
            fresh.rowTextures = false
            tryVerify(function() { return !fresh.itemAtIndex(5).textured })
            waitForRendering(fresh)
            compare(differingPixels(changed, grabImage(fresh), 8), 0,
                    "the textures differ from the rows drawn")
        }

        // Only the rows on screen that draw something hold a texture, and only
        // while the list travels.
        function test_rowTexturesOnlyOnScreen() {
            plainRows.clear()
            for (var i = 0; i < 100; ++i)
                plainRows.append(fullRow(i % 10 === 3 ? RowType.Blank
                                           : i % 10 === 7 ? RowType.Advert : RowType.Rank))
            var list = createList({ rows: plainRows, duration: 100000 })
            stepFrom(list, 215)
            tryVerify(function() {
                return [21, 25, 27].every(function(row) { return list.itemAtIndex(row) })
            }, 5000)
            var holding = []
            for (i = 0; i < list.count; ++i) {
                var loader = list.itemAtIndex(i)
                if (loader && loader.textured)
                    holding.push(i)
            }
            // 30 pixels of rows of 10 from 215: rows 21 to 24, but the
            // blank 23.
            compare(holding, [21, 22, 24])
            list.rowTextures = false
            verify(!list.itemAtIndex(21).textured)
            // Standing still, the list is drawn again only where it changes.
            list.rowTextures = true
            verify(list.itemAtIndex(21).textured)
            // Back at the top, standing still: no row holds one.
            list.scroll = false
            for (i = 0; i < list.count; ++i)
                verify(!list.itemAtIndex(i) || !list.itemAtIndex(i).textured, "row " + i)
        }
    }
}
