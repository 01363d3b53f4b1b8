/*
 * Checks how DocumentFramer cuts a byte stream into documents, each ended by the byte 0x04, with
 * line feeds dropped. The table tests push lists of chunks through the frame helper and compare
 * the documents, the number dropped and the bytes still buffered; one test calls consume directly
 * to see where each call stops. A framer keeps an unfinished document between calls, so what one
 * chunk leaves behind decides how the next is read.
 */
#include "link/documentframer.h"
#include "link/framedstream.h"
#include "logcapture.h"

#include <QtTest>

namespace {

using Outcome = DocumentFramer::Outcome;

// Feeds the chunks one after the other, as the socket would hand them over,
// and collects what comes out.
FramedStream frame(DocumentFramer &framer, const QList<QByteArray> &chunks)
{
    const FramedStream result = FramedStream::frame(framer, chunks);
    if (result.stalled)
        QTest::qFail("the framer must always make progress", __FILE__, __LINE__);
    return result;
}

QList<QByteArray> bytewise(const QByteArray &bytes)
{
    QList<QByteArray> chunks;
    for (char byte : bytes)
        chunks.append(QByteArray(1, byte));
    return chunks;
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void stopsAfterEachDocument();
    void boundedDocument_data();
    void boundedDocument();
    void clearForgetsCutDocument();
};

void TestFraming::documents_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("documents");
    QTest::addColumn<qsizetype>("leftOver");

    using Chunks = QList<QByteArray>;
    QTest::newRow("one document") << Chunks{"{\"a\":1}\x04"} << Chunks{"{\"a\":1}"} << qsizetype(0);
    QTest::newRow("one document, one byte at a time")
        << bytewise("{\"a\":1}\x04") << Chunks{"{\"a\":1}"} << qsizetype(0);
    // The last piece, {"c", has no 0x04 yet, so its 4 bytes stay in the buffer and are the
    // expected leftOver.
    QTest::newRow("several documents in one chunk, the last unfinished")
        << Chunks{"{\"a\":1}\x04[2]\x04{\"c\""} << Chunks{"{\"a\":1}", "[2]"} << qsizetype(4);
    QTest::newRow("line feeds dropped everywhere")
        << Chunks{"\n{\n\"a\"\n:\n1}\n\x04\n"} << Chunks{"{\"a\":1}"} << qsizetype(0);
    QTest::newRow("carriage returns kept")
        << Chunks{"{\r\n\"a\":1\r\n}\x04"} << Chunks{"{\r\"a\":1\r}"} << qsizetype(0);
    QTest::newRow("0x04 twice gives an empty document")
        << Chunks{"[1]\x04\x04"} << Chunks{"[1]", ""} << qsizetype(0);
    // The explicit sizes keep the zero byte: built from the bare literal, the array would end
    // after the "a".
    QTest::newRow("zero bytes are part of the document")
        << Chunks{QByteArray("a\0b\x04", 4)} << Chunks{QByteArray("a\0b", 3)} << qsizetype(0);
    QTest::newRow("line feed alone between pieces")
        << Chunks{"{\"a\"", "\n", ":1}", "\x04"} << Chunks{"{\"a\":1}"} << qsizetype(0);
}

void TestFraming::documents()
{
    QFETCH(QList<QByteArray>, chunks);

    DocumentFramer framer;
    const FramedStream result = frame(framer, chunks);
    QTEST(result.documents, "documents");
    QCOMPARE(result.dropped, 0);
    QTEST(framer.bufferedSize(), "leftOver");
}

void TestFraming::stopsAfterEachDocument()
{
    // The caller logs the bytes still available after every document.
    DocumentFramer framer;
    // The 12 counts the literal's closing zero byte as data: 4 bytes for [1] and its 0x04, 5 for
    // [22] and its 0x04, then 3 for "[", "3" and the zero.
    const QByteArray bytes("[1]\x04[22]\x04[3", 12);
    DocumentFramer::Step step = framer.consume(bytes.constData(), bytes.size());
    QCOMPARE(step.outcome, Outcome::Complete);
    QCOMPARE(step.consumed, qsizetype(4));
    QCOMPARE(framer.takeDocument(), QByteArray("[1]"));
    step = framer.consume(bytes.constData() + 4, bytes.size() - 4);
    QCOMPARE(step.outcome, Outcome::Complete);
    QCOMPARE(step.consumed, qsizetype(5));
    step = framer.consume(bytes.constData() + 9, bytes.size() - 9);
    QCOMPARE(step.outcome, Outcome::NeedMore);
    QCOMPARE(step.consumed, qsizetype(3));
}

void TestFraming::boundedDocument_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("documents");
    QTest::addColumn<int>("dropped");

    // The limit is 8 bytes here.
    using Chunks = QList<QByteArray>;
    QTest::newRow("exactly at the limit") << Chunks{"12345678\x04"} << Chunks{"12345678"} << 0;
    QTest::newRow("line feeds do not count")
        << Chunks{"1234\n\n5678\x04"} << Chunks{"12345678"} << 0;
    QTest::newRow("one byte over, then a good document")
        << Chunks{"123456789\x04[1]\x04"} << Chunks{"[1]"} << 1;
    // The first chunk fits with 5 bytes, the second would make 10. From there everything is
    // skipped up to the 0x04 in the fourth chunk, and [2] starts right behind it.
    QTest::newRow("over the limit across many chunks")
        << Chunks{"12345", "67890", "abcdef", "gh\x04[2]", "\x04"} << Chunks{"[2]"} << 1;
    QTest::newRow("two oversized documents in a row")
        << Chunks{"123456789\x04", "abcdefghij\x04"} << Chunks{} << 2;
}

void TestFraming::boundedDocument()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, dropped);

    LogCapture log;
    DocumentFramer framer(8);
    const FramedStream result = frame(framer, chunks);
    QTEST(result.documents, "documents");
    QCOMPARE(result.dropped, dropped);
    // One warning for each dropped document, however many chunks it spans.
    QCOMPARE(log.messages(QtWarningMsg).size(), dropped);
    QVERIFY(result.largestBuffer <= 8);
    // Each row ends with 0x04, so nothing may stay buffered and no skipping may still be under
    // way.
    QCOMPARE(framer.bufferedSize(), qsizetype(0));
    QVERIFY(!framer.isDiscarding());
}

void TestFraming::clearForgetsCutDocument()
{
    DocumentFramer framer(8);
    // The first chunk leaves 7 bytes buffered; the second passes the limit of 8 without a 0x04, so
    // the skipping goes on past the end of this input.
    frame(framer, {"{\"cut\":", "123456789"});
    QVERIFY(framer.isDiscarding());
    // Without this the framer would take [1] for the rest of the cut document and skip it up to
    // its 0x04.
    framer.clear();
    const FramedStream result = frame(framer, {"[1]\x04"});
    QCOMPARE(result.documents, QList<QByteArray>{"[1]"});
    QCOMPARE(result.dropped, 0);
}

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
