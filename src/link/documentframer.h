#pragma once

#include <QByteArray>
#include <QtGlobal>

// Cuts the results server's byte stream into documents. The server ends each
// document with 0x04 and may lay out its JSON with line feeds, which are never
// kept; every other byte, carriage returns included, belongs to the document.
//
// A peer that never sends 0x04 (a wrong service behind the announced port)
// must not exhaust the memory: a document that outgrows the limit is dropped,
// with one warning, and everything up to its 0x04 is discarded.
class DocumentFramer
{
public:
    // The byte that ends each document. JSON never holds it raw: no valid
    // document contains it.
    static constexpr char kEndOfDocument = 0x04;
    static constexpr qsizetype kDefaultLimit = qsizetype(64) * 1024 * 1024;

    enum class Outcome {
        NeedMore, // every byte was taken, no 0x04 among them
        Complete, // a document ended; takeDocument() hands it out
        Dropped,  // an oversized document ended and was thrown away
    };

    struct Step
    {
        Outcome outcome;
        qsizetype consumed; // bytes taken, up to and including the 0x04
    };

    explicit DocumentFramer(qsizetype limit = kDefaultLimit);

    // Takes bytes until the end of a document or of the data, whichever comes
    // first, so that the caller can handle documents one at a time.
    Step consume(const char *data, qsizetype size);
    QByteArray takeDocument();
    // Forgets a document cut off by the end of a connection.
    void clear();

    qsizetype bufferedSize() const { return m_document.size(); }
    bool isDiscarding() const { return m_discarding; }

private:
    void append(const char *data, qsizetype size);
    void appendWithoutLineFeeds(const char *data, qsizetype size);

    QByteArray m_document;
    qsizetype m_limit;
    bool m_discarding = false;
};
