#pragma once

#include "displayrow.h"

#include <QString>

// The rows the list shows after the results on each pass: a blank row, then
// the banner centred on an odd count of rows. Off, or with no lines, it holds
// no rows.
class AdvertBlock
{
public:
    // Off: no rows.
    AdvertBlock() = default;
    AdvertBlock(bool display, int lineCount, const QString &file);

    bool display() const { return m_display; }
    // Raised to odd while the block is shown.
    int lineCount() const { return m_lineCount; }
    QString file() const { return m_file; }
    const DisplayRows &rows() const { return m_rows; }

    void setDisplay(bool display);
    void setLineCount(int lineCount);
    void setFile(const QString &file);

private:
    void build();

    bool m_display = false;
    int m_lineCount = 0;
    QString m_file;
    DisplayRows m_rows;
};
