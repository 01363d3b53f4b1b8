import QtQuick 2.7

ListView {
    id: list

    property int listRowHeight: 30
    property alias duration: scrollAnimation.duration
    property int listFontRatio: 90
    property bool positionVisible: true
    property bool trendVisible: true
    property bool shiftVisible: true
    property bool clubVisible: true
    property bool scroll: true
    property int rowIndex: 0
    property int _startY: 0
    property real _offsetBeforeReset: 0
    property bool _resetPending: false
    readonly property alias _scrollAnimation: scrollAnimation

    interactive: false
    cacheBuffer: 10000

    function restartScrolling() {
        if (!scroll)
            return
        _startY = Math.round(contentY)
        // The rows are doubled while scrolling: the picture at half the rows
        // is the picture at the top, so going back there shows no jump.
        if (_startY >= (count / 2) * listRowHeight)
            _startY = 0
        rowIndex = Math.floor(_startY / listRowHeight)
        scrollAnimation.from = _startY
        scrollAnimation.to = _startY + listRowHeight
        scrollAnimation.start()
    }

    function resetScrolling() {
        scrollAnimation.stop()
        _startY = 0
        contentY = 0
    }

    // A new document must not send the list back to its top, or the audience
    // would never see the end of a long ranking: the view keeps its offset,
    // clamped to the new rows, and the next step goes on from there. The view
    // rebuilds its rows (and goes to its top) after the model's reset signal,
    // announcing it by a count change; the offset is put back after both.
    function keepOffsetAcrossReset() {
        if (!scroll)
            return
        var end = (count / 2) * listRowHeight
        var offset = Math.min(_offsetBeforeReset, end)
        contentY = offset
        if (_offsetBeforeReset >= end)
            scrollAnimation.stop()
    }

    function _endOfReset() {
        _resetPending = false
    }

    onScrollChanged: {
        if (scroll)
            restartScrolling()
        else
            resetScrolling()
    }

    onCountChanged: {
        if (_resetPending)
            keepOffsetAcrossReset()
    }

    Component.onCompleted: {
        if (scroll)
            restartScrolling()
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        easing.type: Easing.Linear
        onStopped: list.restartScrolling()
    }

    Connections {
        target: list.model
        ignoreUnknownSignals: true
        function onModelAboutToBeReset() {
            list._offsetBeforeReset = list.contentY
            list._resetPending = true
        }
        function onModelReset() {
            list.keepOffsetAcrossReset()
            Qt.callLater(list._endOfReset)
        }
    }

    delegate: Loader {
        id: rowLoader
        width: list.width
        // A row of an unknown type loads nothing and takes no room.
        height: sourceComponent ? list.listRowHeight : 0
        sourceComponent: {
            switch (model.rowType) {
            case "rank": return rankRow
            case "blank": return blankRow
            case "position": return positionRow
            case "cut": return cutRow
            case "categ": return titleRow
            case "title": return titleRow
            case "advert": return advertRow
            case "team": return teamRow
            case "match": return matchRow
            default: return null
            }
        }

        // The row components live inside the delegate so that they see the
        // row's roles.
        Component {
            id: rankRow
            RankItem {
                objectName: "rankRow"
                fontRatio: list.listFontRatio
                visiblePosition: list.positionVisible
                visibleTrend: list.trendVisible
                visibleShift: list.shiftVisible
                visibleClub: list.clubVisible
                rank: model.rank
                name: model.name
                club: model.club
                position: model.position
                volley: model.volley
                score: model.score
                overallScore: model.overallScore
                trend: model.trend
                shift: model.shift
                currentRound: model.currentRound
            }
        }
        Component {
            id: blankRow
            Item {
                objectName: "blankRow"
            }
        }
        Component {
            id: titleRow
            TitleItem {
                objectName: "titleRow"
                fontRatio: list.listFontRatio
                name: model.name
            }
        }
        Component {
            id: cutRow
            CutItem {
                objectName: "cutRow"
                fontRatio: list.listFontRatio
            }
        }
        Component {
            id: advertRow
            AdvertItem {
                objectName: "advertRow"
                span: model.span
                location: model.location
            }
        }
        Component {
            id: teamRow
            TeamItem {
                objectName: "teamRow"
                fontRatio: list.listFontRatio
                rank: model.rank
                name: model.name
                score: model.score
            }
        }
        Component {
            id: positionRow
            PositionItem {
                objectName: "positionRow"
                fontRatio: list.listFontRatio
                visibleClub: list.clubVisible
                name: model.name
                club: model.club
                categ: model.categ
                position: model.position
                trispot: model.trispot
            }
        }
        Component {
            id: matchRow
            MatchItem {
                objectName: "matchRow"
                fontRatio: list.listFontRatio
                rank: model.rank
                name: model.name
                score: model.score
                winner: model.winner
                volleys: [model.matchVolley1, model.matchVolley2, model.matchVolley3,
                    model.matchVolley4, model.matchVolley5]
                markers: [model.matchMarker1, model.matchMarker2, model.matchMarker3,
                    model.matchMarker4, model.matchMarker5]
            }
        }
    }
}
