#pragma once

struct xcb_connection_t;

// Keeps the X server's screen saver, and its display power management, from
// starting: the MIT-SCREEN-SAVER extension's suspend request, made on a
// connection of our own to the server the program shows on. The server ends
// the suspension when that connection closes, so a crash cannot leave the
// screen held.
class XScreenSaverSuspension
{
public:
    XScreenSaverSuspension() = default;
    ~XScreenSaverSuspension();
    XScreenSaverSuspension(const XScreenSaverSuspension &) = delete;
    XScreenSaverSuspension &operator=(const XScreenSaverSuspension &) = delete;

    // False where the program is not on X, the server cannot be reached or
    // has no such extension.
    bool suspend();
    void resume();
    bool isSuspended() const { return m_connection != nullptr; }

private:
    xcb_connection_t *m_connection = nullptr;
};
