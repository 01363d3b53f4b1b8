.pragma library

// The operator sees rows per 100 seconds, not the duration of a scroll step
// in milliseconds.
function of(speed) {
    return Math.round(100000 / speed)
}
