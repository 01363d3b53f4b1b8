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
// The club's share of the room between the rank box and the numbers.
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

// --- What gives way when a row is short of width.

// The name column keeps at least this share of the row, and room for some
// ten letters (this many row heights): a spectator reads who before how
// much.
var nameShare = 0.25
var nameHeights = 5
// First the fixed cells narrow, down to this share of their width, where a
// four-digit number still fits at half the font size (the fit rule of
// RowText); then the optional columns go.
var leastScale = 0.65
// The optional columns of a ranking row, in the order they go: the one of
// least value to a spectator first.
var dropOrder = ["trend", "progress", "club"]

// How a row `width` wide keeps its name column. `fixed` is the width of its
// fixed cells at full size, `reserved` room it needs beside the name that
// never narrows; `options` lists its optional columns in drop order, each
// {width: pixels} or {share: of the room left beside the fixed cells}, or
// null when the operator hid it. Returns the scale of the fixed cells, how
// many of the options, from the first, give way, and whether the name keeps
// its share even so.
function fitRow(width, h, fixed, options, reserved) {
    // A few pixels for the rounding of each cell's width.
    var least = leastName(width, h) + 4 + (reserved || 0)
    for (var dropped = 0; ; ++dropped) {
        var taken = 0
        var kept = 1
        for (var i = dropped; i < options.length; ++i) {
            if (!options[i])
                continue
            taken += options[i].width || 0
            kept *= 1 - (options[i].share || 0)
        }
        var room = width - taken - least / kept
        var scale = fixed > 0 ? room / fixed : 1
        if (scale >= leastScale || dropped >= options.length)
            return { scale: Math.max(leastScale, Math.min(1, scale)), dropped: dropped,
                     fits: scale >= leastScale }
    }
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
// operator may show.
function rankFixed(h) {
    return cell(rankBox, h) + 3 * cell(numberCell, h) + cell(positionBoxWidth, h)
}
function teamFixed(h) {
    return cell(rankBox, h) + cell(numberCell, h)
}
function matchFixed(h) {
    return cell(rankBox, h) + 5 * cell(volleyCell, h) + cell(matchScore, h)
}
// The spot and the spaces between the volleys keep their size.
function matchReserved(h) {
    return 4 * spacing(h) + cell(spotCell, h)
}
function positionFixed(h) {
    return 2 * cell(rankBox, h) + cell(positionBoxWidth, h)
}
// A target list keeps as much room for the category as for the name; the
// target face and the space before it keep their size.
function positionReserved(width, h) {
    return Math.round(width * nameShare) + spacing(h) + cell(icon, h)
}

// The highest row height at which every row type still keeps its name
// column with all optional columns gone and its cells at their narrowest:
// the keys and buttons stop there.
function highestRowHeight(width) {
    for (var h = Math.floor(width / 4); h > 1; --h) {
        if (fitRow(width, h, rankFixed(h), []).fits
                && fitRow(width, h, teamFixed(h), []).fits
                && fitRow(width, h, matchFixed(h), [], matchReserved(h)).fits
                && fitRow(width, h, positionFixed(h), [], positionReserved(width, h)).fits)
            return h
    }
    return 1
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
var pageHeight = 300
var panelWidth = 800
var tabWidth = 150
var pageWidth = 650
var fontSize = 20
var helpFontSize = 18
var noticeFontSize = 30
