/*
 * Checks the line the log handler writes for each level, the stream it goes to and what a fatal
 * message does to the process. The parent packs a case into an environment variable and starts its
 * own executable again; main sees the variable and logs that one message instead of running the
 * tests. The parent then compares the child's two streams and its exit status with the expected
 * ones.
 */
#include "app/loghandler.h"

#include <QProcess>
#include <QtTest>

// The handler writes to the process's own streams and a fatal message ends the
// process, so each case runs in a child: this same program started with
// KOLVEN_LOG_CHILD set to "<level>|<file>|<line>|<text>".
static int runChild(const QByteArray &request)
{
    // Fields that are absent or empty come out as empty arrays, and the line number as 0. The text
    // ends at the next bar, so a message cannot contain one.
    const QList<QByteArray> parts = request.split('|');
    const QByteArray level = parts.value(0);
    const QByteArray file = parts.value(1);
    const int line = parts.value(2).toInt();
    const QString text = QString::fromUtf8(parts.value(3));

    LogHandler::install();
    // A fixed time, which the expected lines show as 07:05:03.009.
    LogHandler::setClock([] { return QTime(7, 5, 3, 9); });
    // The logger keeps the pointer without copying the name, so file has to outlive it. A null
    // file is printed as (null).
    const QMessageLogger logger(file.isEmpty() ? nullptr : file.constData(), line, nullptr);
    if (level == "debug")
        logger.debug("%s", qUtf8Printable(text));
    else if (level == "warning")
        logger.warning("%s", qUtf8Printable(text));
    else if (level == "critical")
        logger.critical("%s", qUtf8Printable(text));
    else if (level == "info")
        logger.info("%s", qUtf8Printable(text));
    else if (level == "fatal")
        logger.fatal("%s", qUtf8Printable(text));
    // Shows that the logging call returned. It goes to standard error, so there it follows a
    // critical message, and it is missing after a fatal one.
    std::fputs("END\n", stderr);
    return 0;
}

class TestLogHandler : public QObject
{
    Q_OBJECT

private slots:
    void writesOneLinePerMessage_data();
    void writesOneLinePerMessage();
    void fatalWritesThenEndsTheProcess();

private:
    struct Result
    {
        QByteArray out;
        QByteArray err;
        QProcess::ExitStatus status;
    };
    // `logLevel`: the value of KOLVEN_LOG in the child's environment.
    static Result run(const QByteArray &request, const QByteArray &logLevel);
};

TestLogHandler::Result TestLogHandler::run(const QByteArray &request, const QByteArray &logLevel)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVEN_LOG_CHILD"), QString::fromUtf8(request));
    // Set even when empty, so that a value in the tester's own environment cannot change which
    // messages appear.
    env.insert(QStringLiteral("KOLVEN_LOG"), QString::fromUtf8(logLevel));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // Also false when the child could not be started. Ending the test here avoids comparing
    // streams that mean nothing.
    if (!child.waitForFinished(30000))
        qFatal("the child process did not end");
    return {child.readAllStandardOutput(), child.readAllStandardError(), child.exitStatus()};
}

void TestLogHandler::writesOneLinePerMessage_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("logLevel");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("debug to standard output when asked for")
        << QByteArray("debug|||Connected to KOLVEN") << QByteArray("debug")
        << QByteArray("DEBUG|07:05:03.009|(null),0|Connected to KOLVEN\n") << QByteArray("END\n");
    // The same request as above without the level: standard output stays empty, and END proves
    // that the child did run.
    QTest::newRow("debug hidden at the default level")
        << QByteArray("debug|||Connected to KOLVEN") << QByteArray() << QByteArray()
        << QByteArray("END\n");
    QTest::newRow("info to standard output at the default level")
        << QByteArray("info|||Connected to the results server") << QByteArray()
        << QByteArray("INFO|07:05:03.009|(null),0|Connected to the results server\n")
        << QByteArray("END\n");
    QTest::newRow("warning to standard output")
        << QByteArray("warning|||Cannot open file") << QByteArray()
        << QByteArray("WARNING|07:05:03.009|(null),0|Cannot open file\n") << QByteArray("END\n");
    QTest::newRow("critical to standard error")
        << QByteArray("critical|||Cannot connect to KOLVEN !") << QByteArray() << QByteArray()
        << QByteArray("CRITICAL|07:05:03.009|(null),0|Cannot connect to KOLVEN !\nEND\n");
    // The one row with a location: file and line replace the (null),0 of the others.
    QTest::newRow("scene location")
        << QByteArray("warning|qrc:/qml/AppView.qml|42|TypeError") << QByteArray()
        << QByteArray("WARNING|07:05:03.009|qrc:/qml/AppView.qml,42|TypeError\n")
        << QByteArray("END\n");
    QTest::newRow("accented text")
        << QByteArray("debug|||Volée 3 — Écran de réglage") << QByteArray("debug")
        << QByteArray("DEBUG|07:05:03.009|(null),0|Volée 3 — Écran de réglage\n")
        << QByteArray("END\n");
}

void TestLogHandler::writesOneLinePerMessage()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, logLevel);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const Result result = run(request, logLevel);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, err);
}

void TestLogHandler::fatalWritesThenEndsTheProcess()
{
    const Result result = run("fatal|||out of luck", QByteArray());
    // A fatal message aborts the process, which QProcess reports as a crash rather than as an exit
    // code.
    QCOMPARE(result.status, QProcess::CrashExit);
    QCOMPARE(result.out, QByteArray());
    // Written and flushed before the end; nothing after it.
    QCOMPARE(result.err, QByteArray("FATAL|07:05:03.009|(null),0|out of luck\n"));
}

int main(int argc, char *argv[])
{
    // Tested before anything else: a child that went on to the tests would start children of its
    // own without end.
    const QByteArray request = qgetenv("KOLVEN_LOG_CHILD");
    if (!request.isEmpty())
        return runChild(request);
    QCoreApplication app(argc, argv);
    TestLogHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loghandler.moc"
