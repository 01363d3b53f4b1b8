/*
 * Rebuilds the whole list of rows from the three stored settings each time one of them is set, so
 * a caller never has to refresh it.
 */
#include "advertblock.h"

AdvertBlock::AdvertBlock(bool display, int lineCount, const QString &file)
    : m_display(display)
    , m_lineCount(lineCount)
    , m_file(file)
{
    build();
}

void AdvertBlock::setDisplay(bool display)
{
    m_display = display;
    build();
}

void AdvertBlock::setLineCount(int lineCount)
{
    m_lineCount = lineCount;
    build();
}

void AdvertBlock::setFile(const QString &file)
{
    m_file = file;
    build();
}

void AdvertBlock::build()
{
    m_rows.clear();
    if (!m_display || m_lineCount <= 0)
        return;
    // The banner is centred on its row, so it spans an odd number of rows.
    if (m_lineCount % 2 == 0)
        ++m_lineCount;
    const int half = m_lineCount / 2;
    // A count of 4 became 5 above: half is 2, and 1 + 2 + 1 + 2 makes 6 rows, the count plus the
    // leading blank.
    m_rows.reserve(m_lineCount + 1);
    m_rows.append(DisplayRow::blank());
    for (int i = 0; i < half; ++i)
        m_rows.append(DisplayRow::blank());
    m_rows.append(DisplayRow::advert(m_lineCount, m_file));
    for (int i = 0; i < half; ++i)
        m_rows.append(DisplayRow::blank());
}
