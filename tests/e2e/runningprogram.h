#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// One of our programs running beside the test, its output collected line by
// line (standard output and standard error together) so that the test can
// wait for a line. Whatever still runs at the end is killed.
class RunningProgram : public QObject
{
    Q_OBJECT

public:
    explicit RunningProgram(const QString &program, const QStringList &arguments = {});
    ~RunningProgram() override;

    bool start();
    qint64 pid() const { return m_process.processId(); }
    QStringList lines() const { return m_lines; }
    // Index of the first line at or after `from` that matches, or -1.
    int indexOf(const QRegularExpression &pattern, int from = 0) const;
    // The first capture of the first line that matches, or an empty text.
    QString capture(const QRegularExpression &pattern) const;
    // Sends SIGTERM and waits for the end: the exit code, or -1 when the
    // program crashed or did not end in time.
    int terminate(int timeoutMs = 30000);
    // Waits for an end the program reaches by itself.
    int waitForExit(int timeoutMs = 30000);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

private:
    void collect();

    QProcess m_process;
    QStringList m_lines;
    QByteArray m_partial;
};
