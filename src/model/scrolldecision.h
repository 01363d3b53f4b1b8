#pragma once

#include <QtGlobal>

// Whether the list scrolls: exactly when its rows, counted once, are higher
// than the area that shows them. A list that fits stands still at its top.
class ScrollDecision
{
public:
    // The flag for rows of `rowHeight` pixels in an area of `areaHeight`,
    // given whether the list scrolls now; logs the figures and any change.
    static bool decide(int rows, int rowHeight, int areaHeight, bool scrolling);
};
