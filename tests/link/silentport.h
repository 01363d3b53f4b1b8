#pragma once

#include <QtGlobal>

#include <vector>

// A loopback port that never answers a connection attempt, as a firewall that
// drops packets would: it listens, but its accept queue is full and nobody
// accepts, so the kernel drops every further SYN.
class SilentPort
{
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};
