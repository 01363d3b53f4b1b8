/*
 * Runs a program for a test and cuts its merged output into complete lines that can be searched by
 * pattern. New output is collected on a signal, so a test has to let events run, as the QTRY
 * macros do. Lines are only appended, so an index once found stays valid.
 */
#include "runningprogram.h"

#include <QSignalSpy>

#include <csignal>

RunningProgram::RunningProgram(const QString &program, const QStringList &arguments)
{
    qRegisterMetaType<QProcess::ExitStatus>();
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The tests follow the display by its detailed lines.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KOLVEN_LOG"), QStringLiteral("debug"));
    m_process.setProcessEnvironment(environment);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &RunningProgram::collect);
}

RunningProgram::~RunningProgram()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool RunningProgram::start()
{
    m_process.start();
    return m_process.waitForStarted(30000);
}

void RunningProgram::collect()
{
    m_partial += m_process.readAllStandardOutput();
    int end;
    // "ab\ncd" yields the line "ab" and keeps "cd" until its line feed arrives. Decoding complete
    // lines only also keeps a multi-byte character split between two reads whole.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromLocal8Bit(m_partial.left(end)));
        m_partial.remove(0, end + 1);
    }
}

int RunningProgram::indexOf(const QRegularExpression &pattern, int from) const
{
    for (int i = qMax(from, 0); i < m_lines.size(); ++i) {
        if (pattern.match(m_lines.at(i)).hasMatch())
            return i;
    }
    return -1;
}

QString RunningProgram::capture(const QRegularExpression &pattern) const
{
    const int index = indexOf(pattern);
    return index < 0 ? QString() : pattern.match(m_lines.at(index)).captured(1);
}

int RunningProgram::terminate(int timeoutMs)
{
    // After the end processId() is 0, and kill(0, ...) would signal the test's own process group.
    if (isRunning())
        ::kill(pid_t(m_process.processId()), SIGTERM);
    return waitForExit(timeoutMs);
}

int RunningProgram::waitForExit(int timeoutMs)
{
    if (isRunning()) {
        // No events run between the check above and this spy, so the end cannot slip by unseen.
        QSignalSpy finished(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
        if (!finished.wait(timeoutMs))
            return -1;
    }
    collect();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
