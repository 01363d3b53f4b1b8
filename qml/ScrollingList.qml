import QtQuick 2.8
import QtQml 2.15
import QtQuick.Window 2.2
import Kolven.Scene 1.0
import Kolven.Model 1.0

ListView {
    id: list

    // The rows, each once: the list loops round them while it scrolls.
    property var rows: null
    // The list whose texts the rows are measured by: the whole list, where
    // this one is a column showing its share, so that every column draws
    // its names and numbers alike.
    property var wholeList: rows
    // The column whose pace this one keeps, where the list is laid out in
    // columns side by side: it stands where the leader stands in its lap,
    // whose rows are as many as its own, and the rows of both stay level.
    property Item leader: null
    // The advert row draws its banner this wide from the list's left edge
    // (over the columns to its right), or not at all.
    property real advertWidth: width
    property bool advertShown: true
    property int listRowHeight: 30
    // Milliseconds per row.
    property int duration: 250
    property int listFontRatio: 90
    property bool positionVisible: true
    property bool trendVisible: true
    property bool shiftVisible: true
    property bool clubVisible: true
    property bool scroll: true
    // While the list travels, each row on screen is drawn once into a
    // texture of its own, then only moved: the frame costs about what a bare
    // list's does. Off, every row is drawn at every frame.
    property bool rowTextures: true
    property int rowIndex: 0
    // The type of the rows of results nearest the top of the view, from the
    // row just below the top one down (Rank, Team, Position or Match); -1
    // while there are none. A heading row names their columns.
    property int resultType: -1
    // The rows of one lap of the loop.
    readonly property alias lapRows: loop.lapRows
    // What the rows share: the widths of their columns, and the widest
    // category, at the rows' font size.
    readonly property alias columns: columns
    readonly property alias categoryWidest: widestCategory.widest
    readonly property real spaceWidth: widestCategory.font.pixelSize > 0
                                       ? widestCategory.advanceWidth(" ") : 0
    readonly property alias rowPixelSize: widestCategory.pixelSize
    // The top of the row that is at the top of the view: rows kept by the
    // cache buffer above it or more than a screen below are not drawn. It
    // changes once per row, not at every frame, and so do the delegates'
    // visibilities.
    readonly property real _shownFrom: originY + Math.floor((contentY - originY) / listRowHeight)
                                       * listRowHeight
    // The offset from the first row while a model reset is being absorbed.
    property real _offsetBeforeReset: -1
    // The lap under way: where it started, from the first row, and when, on
    // the pace clock.
    property real _lapStartOffset: 0
    property real _lapStartMs: 0
    property bool _travelling: false
    // Changes at every frame while the list travels; see the beat below.
    property real _beat: 0

    interactive: false
    // Rows the view makes ahead of the screen, a few a frame, so that no
    // frame waits for a row that scrolls into sight: a screen of them. The
    // rows are held once and the loop repeats only a screen, so more buys
    // nothing; every row held costs at each new document, which updates its
    // values and its columns' widths: with 10,000 pixels (250 rows at
    // 1080p) a 1,000-archer document every 2 s took twice the CPU per frame
    // of a screen's height, and a screen, two rows or none cost the same
    // while the rows pass. A screen keeps the rows ahead made well before
    // they enter, at any pace. It follows the height once a change has
    // settled: a view whose buffer shrinks drops rows at once, which it must
    // not do while the scene is still resizing its items (and the height can
    // be negative for a moment then, which no buffer can be).
    property int _cachePixels: 0
    function _followHeight() {
        _cachePixels = Math.max(0, height)
    }
    onHeightChanged: Qt.callLater(_followHeight)
    // Rows inserted within the cache buffer are all made at once, when the
    // view places them: as many as the buffer holds, in one frame. For an
    // insertion of more rows than two screens hold, the buffer is let down
    // until the view has placed them: the rows on screen are made at once,
    // the rest over the next frames. Fewer cost little.
    property bool _bufferDown: false
    // A list that stands still shows every row it has: nothing comes into
    // sight, so it keeps no buffer. (A view with a buffer also waits a
    // moment before filling it, with an animation job of Qt's own; when that
    // wait starts just as the last animation of the scene stopped, Qt stops
    // its animation driver twice and says so in the log.)
    // The buffer comes back as soon as the list scrolls, and goes once the
    // change that stopped it has settled: a view that lets its buffer down
    // drops rows at once, which it must not do while the scene is still
    // resizing its items.
    property bool _standing: false
    function _followStanding() {
        _standing = !scroll
    }
    cacheBuffer: _bufferDown || _standing ? 0 : _cachePixels
    model: loop

    // While scrolling, the rows of a screen follow the lap again: the picture
    // a lap down is the picture at the top, so going back there shows no
    // jump. At every frame the view stands where the time elapsed since the
    // start puts it, at one row per `duration`, wrapping at the lap: a slow
    // or a fast frame neither loses nor gains time, so the pace is exact, and
    // rowIndex follows the rows as they pass. The time comes from the
    // monotonic clock, not from the frames' count. The view stands on whole
    // device pixels, so the text moves without blur or shimmer. Row positions are counted from
    // the view's origin, which rows inserted or removed above the visible
    // ones move so that the picture does not jump.
    function restartScrolling() {
        _travelling = false
        if (leader) {
            followLeader()
            return
        }
        if (!scroll || count === 0 || listRowHeight <= 0 || duration <= 0)
            return
        var offset = contentY - originY
        if (offset >= loop.lapRows * listRowHeight || offset < 0)
            offset = 0
        followTopRow(offset, false)
        _lapStartOffset = offset
        _lapStartMs = PaceClock.elapsedMs()
        _travelling = true
        travel()
    }

    // A column that keeps its leader's pace stands where the leader stands.
    function followLeader() {
        var lap = loop.lapRows * listRowHeight
        if (!scroll || lap <= 0) {
            _travelling = false
            return
        }
        contentY = originY + (leader.contentY - leader.originY) % lap
        _travelling = leader._travelling && visible
    }

    // Called at every frame while the list travels.
    function travel() {
        if (leader)
            return
        var lap = loop.lapRows * listRowHeight
        if (lap <= 0 || duration <= 0)
            return
        var offset = _lapStartOffset
                + (PaceClock.elapsedMs() - _lapStartMs) / duration * listRowHeight
        var ratio = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        contentY = originY + (Math.round(offset * ratio) / ratio) % lap
    }

    function findResultType() {
        if (listRowHeight <= 0)
            return
        for (var slot = 1; slot * listRowHeight < height; ++slot) {
            var row = itemAt(0, contentY + (slot + 0.5) * listRowHeight)
            if (!row)
                continue
            switch (row.rowType) {
            case RowType.Rank:
            case RowType.Team:
            case RowType.Position:
            case RowType.Match:
                resultType = row.rowType
                return
            }
        }
        resultType = -1
    }

    function resetScrolling() {
        _travelling = false
        contentY = originY
    }

    // Each row that reaches the top while the list scrolls on is reported,
    // even when a slow frame passes several at once or the wrap: the
    // subtitle must see every heading. A new start goes straight to its row.
    function followTopRow(offset, scrollingOn) {
        var lap = loop.lapRows
        var row = Math.floor(offset / listRowHeight + 1e-6)
        if (row >= lap)
            row = 0
        if (!scrollingOn || rowIndex >= lap) {
            rowIndex = row
            return
        }
        for (var steps = (row - rowIndex + lap) % lap; steps > 0; --steps)
            rowIndex = (rowIndex + 1) % lap
    }

    // New rows, a new row height or a new pace: the lap is planned again
    // from where the view stands, once the view has placed its rows. A model
    // reset (a new scroll area or advert block) sends the view to its top:
    // the offset is put back first, clamped to the rows, so that a new
    // document never sends the audience back to the top of a long ranking.
    function replan() {
        forceLayout()
        findResultType()
        if (_offsetBeforeReset >= 0 && scroll)
            contentY = originY + Math.min(_offsetBeforeReset, loop.lapRows * listRowHeight)
        _offsetBeforeReset = -1
        if (scroll)
            restartScrolling()
    }

    onScrollChanged: {
        if (scroll)
            restartScrolling()
        else
            resetScrolling()
        if (scroll)
            _standing = false
        else
            Qt.callLater(_followStanding)
    }
    onCountChanged: Qt.callLater(replan)
    onOriginYChanged: Qt.callLater(replan)
    onListRowHeightChanged: Qt.callLater(replan)
    onDurationChanged: Qt.callLater(replan)
    onRowIndexChanged: findResultType()
    onContentYChanged: {
        if (_travelling)
            followTopRow(contentY - originY, true)
    }

    Component.onCompleted: {
        _standing = !scroll
        if (scroll)
            restartScrolling()
    }

    // The frames' beat while the list travels: its value is not used, only
    // that it changes at every frame of every render loop.
    NumberAnimation on _beat {
        running: list._travelling && !list.leader
        from: 0
        to: 1
        duration: 1000
        loops: Animation.Infinite
    }
    on_BeatChanged: {
        if (_travelling)
            travel()
    }

    LoopingRows {
        id: loop
        sourceModel: list.rows
        looping: list.scroll
        // The rows of a screen, and the one leaving it.
        repeated: list.listRowHeight > 0 ? Math.ceil(list.height / list.listRowHeight) + 1 : 0
    }

    function _raiseBuffer() {
        forceLayout()
        _bufferDown = false
    }

    Connections {
        target: list.leader
        ignoreUnknownSignals: true
        function onContentYChanged() {
            list.followLeader()
        }
        function onOriginYChanged() {
            list.followLeader()
        }
        function on_TravellingChanged() {
            list.followLeader()
        }
    }

    Connections {
        target: loop
        ignoreUnknownSignals: true
        function onRowsAboutToBeInserted(parent, first, last) {
            if (last - first + 1 > 2 * loop.repeated
                    && first * list.listRowHeight
                       < list.contentY - list.originY + list.height + list._cachePixels)
                list._bufferDown = true
        }
        function onRowsInserted() {
            if (list._bufferDown)
                Qt.callLater(list._raiseBuffer)
        }
        function onModelAboutToBeReset() {
            list._travelling = false
            list._offsetBeforeReset = list.contentY - list.originY
        }
        function onModelReset() {
            Qt.callLater(list.replan)
        }
    }

    // The widest category of the document at the rows' font size: a target
    // list draws its category column at the one size that one needs.
    WidestText {
        id: widestCategory
        texts: list.wholeList && list.wholeList.documentCategories ? list.wholeList.documentCategories
                                                                  : []
        pixelSize: Math.max(1, Math.round(list.listRowHeight * list.listFontRatio / 100))
    }

    // The names and the numbers of the document at the rows' font size:
    // rows draw their numbers at one size and give the club what the names
    // leave.
    ListColumns {
        id: columns
        model: list.wholeList
        pixelSize: widestCategory.pixelSize
    }

    // Where the items of the rows drawn as pictures wait (see the delegate):
    // outside the content that moves, never drawn.
    readonly property Item stillRows: stillRows
    Item {
        id: stillRows
        parent: list
        width: 0
        height: 0
        clip: true
    }

    delegate: RowDelegate {
        id: rowLoader
        width: list.width
        values: model
        rowType: model.rowType
        view: list
        // The software renderer's work grows with every item in the scene,
        // drawn or not; rows out of sight leave it.
        visible: y + height > list._shownFrom
                 && y < list._shownFrom + list.height + list.listRowHeight
        // While the list travels, each row on screen is drawn once into a
        // texture of its own, then only moved, and drawn again only when its
        // values change. Rows out of sight hold no texture, nor do the rows
        // whose type draws none. A list standing still is drawn again only
        // where something changes: it needs no texture, and its picture is
        // exactly the rows drawn. The texture has the row's size in pixels
        // and the row stands on whole pixels: it is copied, never resampled.
        // It has no alpha channel: a row is drawn over the window's black,
        // which is what its transparent pixels show, so the opaque texture
        // gives the same picture and is drawn without blending, and nothing
        // behind it is drawn.
        readonly property bool textured: list.rowTextures && list._travelling && visible
                                         && height > 0 && texturable
        readonly property bool _software: GraphicsInfo.api === GraphicsInfo.Software
        layer.enabled: textured && !_software
        layer.smooth: false
        layer.format: ShaderEffectSource.RGB

        // The software backend draws a layer turned over unless it renders
        // it turned over, and text rendered so is not drawn the way it is on
        // screen. There the row is rendered upright into a texture that is
        // never drawn itself (no room to draw in) and RowPicture copies it,
        // upright.
        readonly property bool _pictured: textured && _software && item !== null
        Loader {
            active: rowLoader._pictured
            sourceComponent: Item {
                ShaderEffectSource {
                    id: rowTexture
                    parent: list.stillRows
                    width: rowLoader.pictureWidth
                    height: rowLoader.height
                    sourceItem: rowLoader.item
                    sourceRect: Qt.rect(0, 0, width, height)
                    hideSource: true
                    smooth: false
                    textureMirroring: ShaderEffectSource.NoMirroring
                }
                RowPicture {
                    width: rowLoader.pictureWidth
                    height: rowLoader.height
                    source: rowTexture
                }
            }
        }
        // The software renderer works out again, at every frame, the place
        // of every item that moves with the list, hidden or not. While the
        // picture shows the row, the row's own items (a dozen texts) and its
        // texture wait where nothing moves: at 4K on one core, in two
        // columns, that takes a third of the CPU of each frame.
        Binding {
            target: rowLoader.item
            property: "parent"
            value: rowLoader._pictured ? list.stillRows : rowLoader
            when: rowLoader.item !== null
            restoreMode: Binding.RestoreNone
        }
    }
}
