#pragma once

#include "documentframer.h"

#include <QByteArray>
#include <QList>

// A whole byte stream cut into documents by a framer, the pieces handed over
// one after the other as a socket would hand them. The framer tests and the
// framing fuzzer drive the framer through it; the data connection feeds it
// from its socket instead.
class FramedStream
{
public:
    static FramedStream frame(DocumentFramer &framer, const QList<QByteArray> &pieces);
    // The same stream in pieces of `pieceSize` bytes (the last one shorter).
    static QList<QByteArray> cut(const QByteArray &stream, qsizetype pieceSize);

    QList<QByteArray> documents;
    int dropped = 0;
    // A step took no byte, or more than it was given: framing stopped there.
    bool stalled = false;
    // The most the framer held between two pieces.
    qsizetype largestBuffer = 0;
};
