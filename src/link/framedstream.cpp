/*
 * Runs byte pieces through a framer and gathers its documents, its drops and its peak buffer size,
 * while cut() makes such pieces from one stream. A document may span pieces, as the framer keeps
 * its state between them.
 */
#include "framedstream.h"

FramedStream FramedStream::frame(DocumentFramer &framer, const QList<QByteArray> &pieces)
{
    FramedStream result;
    for (const QByteArray &piece : pieces) {
        qsizetype offset = 0;
        while (offset < piece.size()) {
            const qsizetype left = piece.size() - offset;
            const DocumentFramer::Step step = framer.consume(piece.constData() + offset, left);
            // A step of zero bytes would repeat this loop forever, and one beyond left would push
            // offset past the piece.
            if (step.consumed <= 0 || step.consumed > left) {
                result.stalled = true;
                return result;
            }
            offset += step.consumed;
            if (step.outcome == DocumentFramer::Outcome::Complete)
                result.documents.append(framer.takeDocument());
            else if (step.outcome == DocumentFramer::Outcome::Dropped)
                ++result.dropped;
        }
        result.largestBuffer = qMax(result.largestBuffer, framer.bufferedSize());
    }
    return result;
}

QList<QByteArray> FramedStream::cut(const QByteArray &stream, qsizetype pieceSize)
{
    QList<QByteArray> pieces;
    // pieceSize must be positive, being the loop's step: 10 bytes cut by 4 give 4, 4 and 2.
    for (qsizetype start = 0; start < stream.size(); start += pieceSize)
        pieces.append(stream.mid(int(start), int(pieceSize)));
    return pieces;
}
