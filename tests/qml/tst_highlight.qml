import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"

// A changed row stands out for a while of being on screen, in whichever
// column of the list shows it.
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

    TestCase {
        name: "Highlight"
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

        // A ranking of `count` archers, "Archer 0" first; `changed` gets one
        // point more.
        function ranking(count, changed) {
            var archers = []
            for (var i = 0; i < count; ++i) {
                archers.push({ rank: String(i + 1),
                               archer: { name: "Archer " + i,
                                         total: 1000 - i + (i === changed ? 1 : 0) } })
            }
            return JSON.stringify({ dataType: "ranking", volleyIndex: 3,
                                    ranking: [{ runningCateg: true, categName: "Arc classique",
                                                archerList: archers }] })
        }

        // The row of the archer the list shows, or null.
        function shownRow(list, name) {
            var loaders = list.contentItem.children
            for (var i = 0; i < loaders.length; ++i) {
                var values = loaders[i].values
                if (values && values.name === name && loaders[i].visible)
                    return loaders[i]
            }
            return null
        }

        function test_changedRowsStandOutForTheirTimeInEveryColumn_data() {
            // 150 archers in two columns of 36 rows: archer 10 is on screen
            // in the first column, archer 100 in the second.
            return [
                { tag: "first column", column: 0, archer: 10 },
                { tag: "second column", column: 1, archer: 100 },
            ]
        }

        function test_changedRowsStandOutForTheirTimeInEveryColumn(data) {
            settings.set("highlightSeconds", 1)
            settings.set("columns", 2)
            var holder = createTemporaryObject(appViewComponent, scene,
                                               { width: 3840, height: 2160 })
            verify(holder)
            var view = holder.view
            settings.set("rowHeight", 60)
            verify(sceneFixture.loadJson(ranking(150, -1)))
            tryCompare(view, "columnCount", 2)
            verify(listModel.scroll)
            verify(sceneFixture.loadJson(ranking(150, data.archer)))

            var list = child(view, data.column === 0 ? "scrollingList"
                                                      : "scrollingList" + data.column)
            var name = "Archer " + data.archer
            tryVerify(function() {
                var row = shownRow(list, name)
                return row !== null && row.values.standsOut === true
            }, 5000, name + " stands out")
            // A second of being on screen, and it looks like the others again.
            tryVerify(function() {
                var row = shownRow(list, name)
                return row !== null && row.values.standsOut === false
            }, 5000, name + " stops standing out")
        }
    }
}
