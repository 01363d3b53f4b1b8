/*
 * Splits a byte stream at each 0x04 and strips line feeds while buffering. One consume() call
 * stops at the first 0x04 or at the end of the data, so the caller loops over what is left. After
 * Complete, takeDocument() must empty the buffer before more bytes go in, or the next document is
 * appended to the last.
 */
#include "documentframer.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr char kLineFeed = 0x0A;

} // namespace

DocumentFramer::DocumentFramer(qsizetype limit)
    : m_limit(limit)
{}

DocumentFramer::Step DocumentFramer::consume(const char *data, qsizetype size)
{
    const auto *end =
        static_cast<const char *>(std::memchr(data, kEndOfDocument, std::size_t(size)));
    const qsizetype bodySize = end ? qsizetype(end - data) : size;
    appendWithoutLineFeeds(data, bodySize);
    if (!end)
        return {Outcome::NeedMore, size};

    // The 0x04 is consumed but not stored: with "ab", 0x04, "cd", bodySize is 2 and consumed is 3,
    // so the caller resumes at "c".
    const qsizetype consumed = bodySize + 1;
    if (m_discarding) {
        clear();
        return {Outcome::Dropped, consumed};
    }
    return {Outcome::Complete, consumed};
}

QByteArray DocumentFramer::takeDocument()
{
    QByteArray document;
    document.swap(m_document);
    return document;
}

void DocumentFramer::clear()
{
    m_document.clear();
    m_discarding = false;
}

void DocumentFramer::appendWithoutLineFeeds(const char *data, qsizetype size)
{
    const char *const end = data + size;
    while (data < end && !m_discarding) {
        const auto *lineFeed =
            static_cast<const char *>(std::memchr(data, kLineFeed, std::size_t(end - data)));
        const char *spanEnd = lineFeed ? lineFeed : end;
        append(data, spanEnd - data);
        data = lineFeed ? lineFeed + 1 : end;
    }
}

void DocumentFramer::append(const char *data, qsizetype size)
{
    // Line feeds do not count towards the limit, and a document of exactly m_limit bytes still
    // passes.
    if (m_document.size() + size <= m_limit) {
        m_document.append(data, int(size));
        return;
    }
    qWarning() << "Document larger than" << m_limit
               << "bytes: discarding it up to its end of document";
    m_document.clear();
    m_document.squeeze();
    m_discarding = true;
}
