.pragma library

// The proportions of the scene, in one place: the columns of the rows in
// row heights, the rule that decides what gives way when a row is short of
// width, and the sizes of the operator's panel.

// --- Rows. Widths are shares of the row height h.

// The rank box of ranking and team rows, the rank of a match row, and the
// indent that lines names and headings up with the names of a ranking.
var rankBox = 1.4
// A number of a ranking or team row: volley, score, overall score.
var numberCell = 2.3
// The arrow and the shift of a ranking row.
var progressCell = 2.8
// The arrow, the trend face and the target face.
var icon = 0.9
var positionBoxWidth = 1.8
var positionBoxHeight = 0.9
// A volley of a match row, the spot and the match score.
var volleyCell = 2
var spotCell = 1
var spot = 0.8
var matchScore = 1.5
// The club's share of the room between the indent and the category of a
// target list.
var clubShare = 0.38
// The category column of a target list starts at two thirds of the row, or
// further left where the right group would leave it less than this many
// times the font size.
var categoryEms = 14

// A width of `share` row heights, in whole pixels, narrowed by `scale`.
function cell(share, h, scale) {
    return Math.round(share * h * (scale === undefined ? 1 : scale))
}

// Between the cells of a group (options, volleys, position box and face).
function spacing(h) {
    return Math.round(h / 6)
}

// The gap each number cell keeps on each side, so that two numbers side by
// side stand at least a quarter of the font size apart.
function numberGap(pixelSize) {
    return Math.max(3, Math.ceil(pixelSize / 8))
}

// Numbers (ranks, volleys, scores, totals) are never drawn smaller than this
// share of the row's font size: their ink stays at least that share of the
// height of the name's capitals beside them.
var numberFloor = 0.8
// The widest digit of the scene's font, in ems: the row-height ceiling counts
// the numbers with it, measuring nothing.
var digitEms = 0.64
// The numbers at the right end of a row keep this many row heights off the
// edge of the screen, which a TV that overscans would cut.
var edgeGap = 0.25

// The smallest size a number of a row whose font size is `pixelSize` is
// drawn at.
function numberLeastSize(pixelSize) {
    return Math.max(1, Math.ceil(pixelSize * numberFloor))
}

// The width of a number cell whose widest number is `widest` pixels wide at
// the row's `pixelSize`, drawn at `share` of that size between its gaps.
function numberRoom(widest, pixelSize, share) {
    return Math.ceil(widest * share) + 2 * numberGap(pixelSize) + 2
}

// The room before a match score for the mark of a tie-break win: a star at
// half the font size.
function tieBreakMarkRoom(pixelSize) {
    return Math.ceil(0.3 * pixelSize)
}

// The room off the right edge of the screen for a row `h` high.
function edgeRoom(h) {
    return Math.ceil(edgeGap * h)
}

// --- What gives way when a row is short of width.

// The name column keeps at least this share of the row, and room for some
// ten letters (this many row heights): a spectator reads who before how
// much.
var nameShare = 0.25
var nameHeights = 5
// Room for a whole name of some sixteen letters, this many row heights. The
// optional columns give way before the name has less, and the cells narrow
// to give it that much: a club cut to three letters tells the audience
// nothing and would cost the name its end.
var wholeNameHeights = 8
// For a row whose numbers' widths are not given: first the fixed cells
// narrow, down to this share of their width; then the optional columns go.
// Rows that know their numbers narrow no further than those numbers' least
// size allows.
var leastScale = 0.65
// The same row narrows no further than this to give a name its whole room.
var wholeNameScale = 0.7
// Cells that hold no text (the indents of a target list) may narrow further.
var blankScale = 0.4
// The optional columns of a ranking row, in the order they go: the one of
// least value to a spectator first.
var dropOrder = ["trend", "progress", "club"]
// The narrowest club, in row heights: some eight letters and "…". A club
// with less room would tell the audience nothing: it gives way.
var clubHeights = 6
// Between the end of the list's widest name and the club, in row heights:
// wide enough that a name and its club never read as one string.
var clubGap = 1

// How a row `width` wide keeps its name column. `fixed` is the width of its
// fixed cells at full size, `reserved` room it needs beside the name that
// never narrows; `options` lists its optional columns in drop order, each
// {width: pixels} or {share: of the room left beside the fixed cells, least:
// its narrowest in pixels}, or null when the operator hid it. The options
// kept leave the name room for a whole name with the cells narrowed no
// further than `wholeNameScale`; once they are all gone the cells narrow to
// give the name that room, as far as that, and further, down to
// `leastScale`, only to keep the narrowest name. `blank` marks fixed cells
// that hold no text, which narrow to `blankScale` alike. Returns the scale
// of the fixed cells, how many of the options, from the first, give way,
// and whether the name keeps at least its narrowest column even so.
// `names`, when known, is the width the widest name of the list needs: the
// room of a whole name, in place of a guess from the row height. Then, when
// `numbersFloor` is given, the cells narrow no further than that (their
// numbers drawn smaller, down to their least size), for the whole name and
// for the narrowest one alike; and when `numbersFull` is given, the options
// are kept only while the numbers keep their full size: at the highest rows
// the club gives way before the numbers shrink.
function fitRow(width, h, fixed, options, reserved, blank, names, numbersFloor, numbersFull) {
    // A few pixels for the rounding of each cell's width.
    var least = leastName(width, h) + 4
    var known = names !== undefined && names >= 0
    var whole = (known ? Math.max(leastName(width, h), names) : wholeName(width, h)) + 4
    var free = width - (reserved || 0)
    var numbersKnown = known && numbersFloor !== undefined
    var wholeFloor = blank ? blankScale : numbersKnown ? numbersFloor : wholeNameScale
    var floor = blank ? blankScale : numbersKnown ? numbersFloor : Math.min(wholeFloor, leastScale)
    var keepFloor = blank ? blankScale
        : Math.max(wholeFloor, numbersKnown && numbersFull !== undefined ? Math.min(1, numbersFull)
                                                                       : wholeNameScale)
    for (var dropped = 0; ; ++dropped) {
        var taken = 0
        var kept = 1
        // The room the name and the shared columns need together.
        var shared = 0
        for (var i = dropped; i < options.length; ++i) {
            if (!options[i])
                continue
            taken += options[i].width || 0
            kept *= 1 - (options[i].share || 0)
            if (options[i].share)
                shared = Math.max(shared, (options[i].least || 0) / options[i].share)
        }
        var forWhole = fixed > 0 ? (free - taken - Math.max(whole / kept, shared)) / fixed : 1
        // The numbers are drawn smaller for a name, never for an option.
        if (forWhole >= keepFloor || dropped >= options.length) {
            var forLeast = fixed > 0 ? (free - taken - least / kept) / fixed : 1
            var scale = Math.max(forWhole, Math.min(forLeast, wholeFloor))
            return { scale: Math.max(floor, Math.min(1, scale)), dropped: dropped,
                     fits: forLeast >= floor }
        }
    }
}

// The room of a whole name, in pixels: never less than the narrowest name
// column.
function wholeName(width, h) {
    return Math.max(width * nameShare, wholeNameHeights * h)
}

// The narrowest name column, in pixels.
function leastName(width, h) {
    return Math.max(width * nameShare, nameHeights * h)
}

// Whether the option at `index` of the drop order is still shown.
function shown(fit, index) {
    return index >= fit.dropped
}

// The fixed cells of each row type at full size, with every column the
// operator may show. The position box keeps its width: narrowed, a position
// such as "100D" would lose a character. A rank box, a rank or score of a
// match and a team's score grow to hold their widest number at full size:
// `rankRoom` and `scoreRoom` give that room (numberRoom), 0 when unknown.
function rankFixed(h, rankRoom) {
    return Math.max(cell(rankBox, h), rankRoom || 0) + 3 * cell(numberCell, h)
}
// The last cell keeps off the right edge.
function rankReserved(h, positionShown) {
    return (positionShown ? cell(positionBoxWidth, h) : 0) + edgeRoom(h)
}
function teamFixed(h, rankRoom, scoreRoom) {
    return Math.max(cell(rankBox, h), rankRoom || 0) + Math.max(cell(numberCell, h), scoreRoom || 0)
}
// The score keeps off the right edge.
function teamReserved(h) {
    return edgeRoom(h)
}
// A match row keeps room for the volleys its list uses, `slots` of them (all
// five when not given).
function matchFixed(h, slots, rankRoom, scoreRoom) {
    return Math.max(cell(rankBox, h), rankRoom || 0) + volleySlots(slots) * cell(volleyCell, h)
            + Math.max(cell(matchScore, h), scoreRoom || 0)
}
// The spot and the spaces between the volleys, and between the name and the
// first volley, keep their size, and the score keeps off the right edge.
function matchReserved(h, slots) {
    return volleySlots(slots) * spacing(h) + cell(spotCell, h) + edgeRoom(h)
}
function volleySlots(slots) {
    return slots === undefined ? 5 : Math.max(1, Math.min(5, slots))
}
function positionFixed(h) {
    return 2 * cell(rankBox, h)
}
// A target list keeps as much room for the category as for the name; the
// position box, the target face and the space before it keep their size.
function positionReserved(width, h) {
    return Math.round(width * nameShare) + cell(positionBoxWidth, h) + spacing(h) + cell(icon, h)
}

// The one font size of a column of texts drawn alike, whose widest text is
// `widest` pixels wide at the row's `pixelSize`: the size that lets that
// text fill `room`, never larger than the row's and never below `least`
// (half the row's when not given), where the longer texts are elided.
function columnPixelSize(pixelSize, room, widest, least) {
    if (widest <= room)
        return pixelSize
    var floor = least !== undefined ? least : Math.ceil(pixelSize / 2)
    return Math.max(floor, Math.floor(pixelSize * Math.max(0, room) / widest))
}

// The one font size of the numbers of a row, so that "1150" is not drawn
// smaller than "580" beside it: the smallest of the sizes that each of its
// columns needs, `rooms` and `widest` giving, for each, the room in its cell
// and the width of its widest number at the row's `pixelSize`; never below
// the numbers' least size.
function numbersPixelSize(pixelSize, rooms, widest) {
    var size = pixelSize
    for (var i = 0; i < rooms.length; ++i) {
        if (widest[i] > 0)
            size = Math.min(size, columnPixelSize(pixelSize, rooms[i], widest[i],
                                                  numberLeastSize(pixelSize)))
    }
    return size
}

// The narrowest a cell `cellWidth` wide at full size may become, as a share
// of that width, while its widest number, `widest` pixels at the row's
// `pixelSize`, still fits at its least size beside its gaps.
function leastSizeScale(cellWidth, pixelSize, widest) {
    return cellWidth > 0 ? leastSizeRoom(widest, pixelSize) / cellWidth : 0
}

// The room of a number cell whose widest number is drawn at its least size.
function leastSizeRoom(widest, pixelSize) {
    return numberRoom(widest, pixelSize, numberLeastSize(pixelSize) / pixelSize)
}

// The same for the number drawn at the row's full size.
function fullSizeScale(cellWidth, pixelSize, widest) {
    return cellWidth > 0 ? numberRoom(widest, pixelSize, 1) / cellWidth : 0
}

// The longest numbers the row-height ceiling makes room for, in characters:
// ranks such as "996ex", totals such as "2395", volleys and match scores
// such as "500".
var ceilingRankChars = 5
var ceilingTotalChars = 4
var ceilingMatchChars = 3

// The highest row height at which every row type still keeps its name
// column with all optional columns gone, its cells at their narrowest and
// the longest numbers the ceiling counts at their least size, at the largest
// font ratio (a font size of the row height): the keys and buttons stop
// there.
function highestRowHeight(width) {
    for (var h = Math.floor(width / 4); h > 1; --h) {
        var chars = function(count) { return count * digitEms * h }
        var rank = numberRoom(chars(ceilingRankChars), h, 1)
        var matchNumber = numberRoom(chars(ceilingMatchChars), h, 1)
        var scoreRoom = matchNumber + tieBreakMarkRoom(h)
        var rankFloor = Math.max(
            leastSizeScale(Math.max(cell(rankBox, h), rank), h, chars(ceilingRankChars)),
            leastSizeScale(cell(numberCell, h), h, chars(ceilingTotalChars)))
        var matchFloor = Math.max(
            leastSizeScale(Math.max(cell(rankBox, h), matchNumber), h, chars(ceilingMatchChars)),
            leastSizeScale(cell(volleyCell, h), h, chars(ceilingMatchChars)),
            (leastSizeRoom(chars(ceilingMatchChars), h) + tieBreakMarkRoom(h))
                / Math.max(cell(matchScore, h), scoreRoom))
        if (fitRow(width, h, rankFixed(h, rank), [], rankReserved(h, true), false, 0, rankFloor).fits
                && fitRow(width, h, teamFixed(h, rank), [], teamReserved(h), false, 0, rankFloor).fits
                && fitRow(width, h, matchFixed(h, 5, matchNumber, scoreRoom), [], matchReserved(h),
                          false, 0, matchFloor).fits
                && fitRow(width, h, positionFixed(h), [], positionReserved(width, h), true).fits)
            return h
    }
    return 1
}

// --- Columns: a wide screen shows the list in columns side by side, each
// scrolling its share of the rows.

// The most columns the operator may ask for, and what "auto" tries first.
var mostColumns = 3
// Between two columns, in row heights: the numbers at the end of one
// column's rows never read as the start of the next column's.
var columnGap = 1

// The width of each of `count` columns side by side in `width`, rows `h`
// high.
function columnWidth(width, h, count) {
    return Math.floor((width - (count - 1) * cell(columnGap, h)) / count)
}

// The room a whole name takes before the cells: its leading space and the
// few pixels the rows keep for rounding, as the rows count it.
function wholeNameRoom(widest, space) {
    return Math.ceil(space + widest) + 1
}

// Whether the rows of a list keep, `width` wide and `h` high, their names
// whole and their numbers at full size, the optional columns given way.
// `texts` holds the widths of the list's widest texts at the rows' font size
// `pixelSize` as ListColumns measures them (a type of row the list does not
// hold has no names: it is not counted), `space` the width of a space, and
// `categories` the width of the widest category heading. The rule is the
// rows' own: each row type's cells and reserved room, its numbers at full
// size, and its whole name, as fitRow counts them.
function rowsKeepWhole(width, h, pixelSize, texts, space, categories, positionShown) {
    // fitRow's room for the whole name with every option gone, the cells
    // narrowed no further than their numbers' full size.
    var fitsWhole = function(fixed, reserved, names, full) {
        var whole = Math.max(leastName(width, h), names) + 4
        return width - reserved - fixed * Math.min(1, full) >= whole
    }
    if (texts.rankName > 0) {
        var rankBase = Math.max(cell(rankBox, h), numberRoom(texts.rankRank, pixelSize, 1))
        var numbersWide = Math.max.apply(null, texts.rankNumbers.concat([0]))
        if (!fitsWhole(rankBase + 3 * cell(numberCell, h), rankReserved(h, positionShown),
                       wholeNameRoom(texts.rankName, space),
                       Math.max(fullSizeScale(cell(numberCell, h), pixelSize, numbersWide),
                                fullSizeScale(rankBase, pixelSize, texts.rankRank))))
            return false
    }
    if (texts.teamName > 0) {
        var teamRank = Math.max(cell(rankBox, h), numberRoom(texts.teamRank, pixelSize, 1))
        var teamScore = Math.max(cell(numberCell, h), numberRoom(texts.teamScore, pixelSize, 1))
        if (!fitsWhole(teamRank + teamScore, teamReserved(h), wholeNameRoom(texts.teamName, space),
                       1))
            return false
    }
    if (texts.matchName > 0) {
        var slots = volleySlots(texts.matchVolleySlots)
        var matchRank = Math.max(cell(rankBox, h), numberRoom(texts.matchNumbers[2], pixelSize, 1))
        var matchScoreRoom = Math.max(cell(matchScore, h),
                                      numberRoom(texts.matchNumbers[1], pixelSize, 1)
                                      + tieBreakMarkRoom(pixelSize))
        var volleysFull = fullSizeScale(cell(volleyCell, h), pixelSize, texts.matchNumbers[0])
        if (!fitsWhole(matchFixed(h, slots, matchRank, matchScoreRoom), matchReserved(h, slots),
                       wholeNameRoom(texts.matchName, space),
                       Math.max(volleysFull, fullSizeScale(matchRank, pixelSize, texts.matchNumbers[2]))))
            return false
    }
    // A target list: the indent, the whole name, the category at full size,
    // the position box and the target face.
    if (texts.positionName > 0
            && positionFixed(h) + wholeNameRoom(texts.positionName, space) + 4 + categories
               + cell(positionBoxWidth, h) + spacing(h) + cell(icon, h) > width)
        return false
    // A category heading, in line with the names, whole.
    return cell(rankBox, h) + Math.ceil(categories) + edgeRoom(h) <= width
}

// The columns a list is laid out in: `wanted` of them (0: as many as fit, up
// to the most), fewer where its rows would not keep their names whole and
// their numbers at full size in a column; never fewer than one.
function columnsThatFit(wanted, width, h, pixelSize, texts, space, categories, positionShown) {
    for (var count = wanted > 0 ? Math.min(wanted, mostColumns) : mostColumns; count > 1; --count) {
        if (rowsKeepWhole(columnWidth(width, h, count), h, pixelSize, texts, space, categories,
                          positionShown))
            return count
    }
    return 1
}

// --- The heading row over the list's columns: its texts at this share of
// the rows' font size, in a grey lighter than the rule under them.

var headingShare = 0.75
var headingColor = "#b8b8b8"
var headingRuleColor = "#808080"
function headingRule(h) {
    return Math.max(1, Math.round(h / 20))
}

// --- The header: its margins and the marquee's pace follow its height.

function titleIndent(h) {
    return Math.round(h / 3)
}
function marqueeGap(h) {
    return Math.round(5 * h / 3)
}
// Pixels per second: five header heights.
function marqueeSpeed(h) {
    return 5 * h
}

// --- The operator's panel: sized for a 1080-pixel screen and grown with
// larger ones (never shrunk: the operator reads it from the desk).

function panelScale(screenHeight) {
    return Math.max(1, screenHeight / 1080)
}
function panel(pixels, screenHeight) {
    return Math.round(pixels * panelScale(screenHeight))
}
var pageHeight = 420
var panelWidth = 800
var tabWidth = 150
var pageWidth = 650
var fontSize = 20
var helpFontSize = 18
var noticeFontSize = 30
