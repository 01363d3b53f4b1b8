#include "unixsignalnotifier.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] is read by the event loop. Only one
// notifier can own the process's signal handlers.
int s_pipe[2] = {-1, -1};
bool s_owned = false;

void restoreDefaultHandlers()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

void UnixSignalNotifier::catchSignals()
{
    if (s_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    ::fcntl(s_pipe[0], F_SETFL, O_NONBLOCK);

    struct sigaction action = {};
    action.sa_handler = &UnixSignalNotifier::handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

UnixSignalNotifier::UnixSignalNotifier(QObject *parent)
    : QObject(parent)
{
    catchSignals();
    if (s_pipe[1] < 0 || s_owned)
        return;
    s_owned = true;
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalNotifier::drain);
}

UnixSignalNotifier::~UnixSignalNotifier()
{
    if (!m_notifier)
        return;
    restoreDefaultHandlers();
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
    s_owned = false;
}

void UnixSignalNotifier::handleSignal(int)
{
    const char byte = 1;
    // Nothing can be reported from a signal handler; a full pipe already
    // holds a request.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[0], &byte, sizeof byte);
}

void UnixSignalNotifier::drain()
{
    char bytes[16];
    [[maybe_unused]] const ssize_t count = ::read(s_pipe[1], bytes, sizeof bytes);
    emit terminationRequested();
}
