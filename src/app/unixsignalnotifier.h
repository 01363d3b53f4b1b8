#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the thread that created it, so
// that a supervisor or a script can end the program through its orderly quit
// chain. A signal handler may do next to nothing: it writes one byte to a
// socket pair, and the event loop does the rest.
class UnixSignalNotifier : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on, before any Qt object exists: a signal
    // that comes before the notifier is made waits for it. Called again by the
    // constructor; once is enough.
    static void catchSignals();

    explicit UnixSignalNotifier(QObject *parent = nullptr);
    ~UnixSignalNotifier() override;

signals:
    void terminationRequested();

private slots:
    void drain();

private:
    static void handleSignal(int signalNumber);

    QSocketNotifier *m_notifier = nullptr;
};
