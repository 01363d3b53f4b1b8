// Drives the document framer the way the data connection does, with the
// stream cut into pieces chosen by the input, and checks what a viewer relies
// on: no 0x04 or line feed ever reaches a document, no document outgrows the
// limit, and the cut points change nothing.
#include "link/documentframer.h"
#include "link/framedstream.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdint>
#include <cstdlib>

namespace {

// Small, so that the fuzzer reaches the bound with short inputs.
constexpr qsizetype kLimit = 64;

FramedStream frame(const QByteArray &stream, qsizetype pieceSize)
{
    DocumentFramer framer(kLimit);
    const FramedStream framed = FramedStream::frame(framer, FramedStream::cut(stream, pieceSize));
    if (framed.stalled || framed.largestBuffer > kLimit)
        std::abort();
    return framed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The warning for an oversized document would flood the fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the size of the pieces the stream arrives in.
    const qsizetype pieceSize = qsizetype(data[0] % 16) + 1;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), int(size - 1));

    const FramedStream whole = frame(stream, stream.size() > 0 ? stream.size() : 1);
    const FramedStream pieces = frame(stream, pieceSize);
    if (whole.documents != pieces.documents || whole.dropped != pieces.dropped)
        std::abort();

    for (const QByteArray &document : whole.documents) {
        if (document.contains(DocumentFramer::kEndOfDocument) || document.contains('\n') ||
            document.size() > kLimit)
            std::abort();
        QJsonParseError error;
        QJsonDocument::fromJson(document, &error);
    }
    return 0;
}
