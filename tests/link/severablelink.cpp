/*
 * Moves the calling thread between network namespaces and lays a virtual Ethernet pair across two
 * new ones by running the ip tool. The constructor saves the thread's namespace, and lay() leaves
 * the thread on the viewer's side; if laying fails, the thread goes back. Open descriptors keep
 * the namespaces alive, and a step that fails leaves its reason in m_unavailableReason.
 */
#include "severablelink.h"

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>

namespace {

const QString kViewerEnd = QStringLiteral("kvviewer");
const QString kServerEnd = QStringLiteral("kvserver");
// A private range, only ever seen inside the test's own namespaces.
const QString kViewerAddress = QStringLiteral("10.77.0.1");
const QString kServerAddress = QStringLiteral("10.77.0.2");

FileDescriptor openOwnNamespace()
{
    // thread-self, not self: namespaces belong to threads, and /proc/self would show the main
    // thread's. The descriptor closes on exec, so the ip child does not inherit it.
    return FileDescriptor(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
}

QString systemError(const char *what)
{
    // Reads errno, so call it straight after the failing call.
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

SeverableLink::SeverableLink()
{
    m_original = openOwnNamespace();
    if (!m_original.isValid()) {
        m_unavailableReason = systemError("cannot open this thread's network namespace");
        return;
    }
    if (!lay())
        enter(m_original);
}

SeverableLink::~SeverableLink()
{
    if (m_original.isValid())
        enter(m_original);
}

QHostAddress SeverableLink::serverAddress()
{
    return QHostAddress(kServerAddress);
}

bool SeverableLink::lay()
{
    // unshare() moves the thread into the namespace it makes, so the order decides where it ends:
    // the viewer's side, made last.
    if (!newSide(m_serverSide) || !enter(m_original) || !newSide(m_viewerSide))
        return false;
    // ip runs as another process, so it reaches the server's namespace through this process's
    // entry in /proc.
    const QString serverSidePath = QStringLiteral("/proc/%1/fd/%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(m_serverSide.get());
    if (!ip({"link", "set", "lo", "up"}) ||
        !ip({"link", "add", kViewerEnd, "type", "veth", "peer", "name", kServerEnd, "netns",
             serverSidePath}) ||
        !ip({"address", "add", kViewerAddress + "/30", "dev", kViewerEnd}) ||
        !ip({"link", "set", kViewerEnd, "up"}))
        return false;
    bool serverEndUp = false;
    onServerSide([&] {
        serverEndUp = ip({"address", "add", kServerAddress + "/30", "dev", kServerEnd}) &&
                      ip({"link", "set", kServerEnd, "up"});
    });
    return serverEndUp;
}

bool SeverableLink::newSide(FileDescriptor &side)
{
    if (::unshare(CLONE_NEWNET) != 0) {
        m_unavailableReason = systemError("cannot make a network namespace (needs root)");
        return false;
    }
    side = openOwnNamespace();
    if (!side.isValid()) {
        m_unavailableReason = systemError("cannot open the new network namespace");
        return false;
    }
    return true;
}

bool SeverableLink::enter(const FileDescriptor &side)
{
    if (::setns(side.get(), CLONE_NEWNET) == 0)
        return true;
    // The first failure is the one that tells why.
    if (m_unavailableReason.isEmpty())
        m_unavailableReason = systemError("cannot enter a network namespace");
    return false;
}

bool SeverableLink::cut()
{
    bool down = false;
    onServerSide([&] { down = ip({"link", "set", kServerEnd, "down"}); });
    return down;
}

bool SeverableLink::ip(const QStringList &arguments)
{
    // A child process starts in the namespace of the thread that makes it.
    QProcess process;
    // Errors of ip go to standard error; merged, they reach the reason below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ip"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_unavailableReason = QStringLiteral("ip %1 failed: %2")
                                  .arg(arguments.join(' '),
                                       process.error() == QProcess::FailedToStart
                                           ? QStringLiteral("the ip tool is not installed")
                                           : QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}
