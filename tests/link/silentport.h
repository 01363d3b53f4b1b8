#pragma once

#include "filedescriptor.h"

#include <QtGlobal>

#include <vector>

// A loopback port that never answers a connection attempt, as a firewall that
// drops packets would: it listens, but its accept queue is full and nobody
// accepts, so the kernel drops every further SYN.
class SilentPort
{
public:
    SilentPort();

    quint16 port() const { return m_port; }

private:
    FileDescriptor m_listener;
    quint16 m_port = 0;
    std::vector<FileDescriptor> m_fillers;
};
