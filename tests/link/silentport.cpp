/*
 * Fills the accept queue of a loopback listener with connections of its own that nobody accepts,
 * and keeps all the sockets open as long as the object lives.
 */
#include "silentport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

SilentPort::SilentPort()
{
    m_listener = FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Port 0: the kernel picks one, which getsockname() tells in network byte order.
    sockaddr_in address = loopback(0);
    ::bind(m_listener.get(), reinterpret_cast<sockaddr *>(&address), sizeof address);
    // A backlog of 0 holds one connection; the next ones are never completed.
    ::listen(m_listener.get(), 0);
    socklen_t length = sizeof address;
    ::getsockname(m_listener.get(), reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);

    const sockaddr_in target = loopback(m_port);
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, as the connect() beyond the queue's room would otherwise hold the
        // constructor.
        FileDescriptor filler(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        ::connect(filler.get(), reinterpret_cast<const sockaddr *>(&target), sizeof target);
        m_fillers.push_back(std::move(filler));
    }
}
