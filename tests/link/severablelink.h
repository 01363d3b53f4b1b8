#pragma once

#include "filedescriptor.h"

#include <QHostAddress>
#include <QString>

// A cable between the display and a results server that the test can pull:
// two network namespaces of the test's own, joined by a virtual Ethernet
// pair. While it exists the calling thread, and every thread it starts, sit
// on the display's side, where the loopback interface is up too. Everything
// is gone with the object, or with the process.
//
// Making namespaces needs root (CAP_SYS_ADMIN and CAP_NET_ADMIN) and the ip
// tool: unavailableReason() tells why the cable could not be laid.
class SeverableLink
{
public:
    SeverableLink();
    ~SeverableLink();

    // Empty when the link is up.
    QString unavailableReason() const { return m_unavailableReason; }

    static QHostAddress serverAddress();

    // Runs work with the calling thread on the server's side: the sockets it
    // makes belong there for good.
    template <typename Work> void onServerSide(Work &&work)
    {
        enter(m_serverSide);
        work();
        enter(m_viewerSide);
    }

    // The server's end goes down, as a results PC that loses its power or its
    // cable: from now on nothing crosses, not even the end of a connection.
    bool cut();

private:
    bool lay();
    bool enter(const FileDescriptor &side);
    bool newSide(FileDescriptor &side);
    bool ip(const QStringList &arguments);

    // The namespaces, and the pair with them, end with their last user.
    FileDescriptor m_original;
    FileDescriptor m_serverSide;
    FileDescriptor m_viewerSide;
    QString m_unavailableReason;
};
