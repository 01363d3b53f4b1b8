#pragma once

#include <chrono>

// How long the data connection waits before it gives up: on a connection
// attempt, and on an established connection whose server has stopped
// answering. The defaults are the real values; tests pass shorter ones.
struct LinkTimings
{
    // Bounds a whole connection attempt, name lookup included.
    std::chrono::milliseconds connectTimeout{5000};
    // A server that vanishes without closing the connection (power cut, cable
    // pulled, Wi-Fi lost) sends nothing more: after this much silence the
    // display asks for a sign of life...
    std::chrono::seconds keepAliveIdle{10};
    // ...repeats the question this often...
    std::chrono::seconds keepAliveInterval{5};
    // ...and gives the connection up after this many questions without answer.
    int keepAliveProbes = 3;

    // How long a dead server may go unnoticed: also the limit on data the
    // kernel could not deliver.
    std::chrono::milliseconds silenceLimit() const
    {
        return keepAliveIdle + keepAliveInterval * keepAliveProbes;
    }
};
