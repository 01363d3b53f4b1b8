/*
 * Holds the X screen saver off through an xcb connection kept open as long as the suspension
 * lasts. suspend() stores the connection only once the server has accepted the request, so a
 * non-null m_connection means suspended; resume() clears it, after which suspend() may be called
 * again.
 */
#include "xscreensaversuspension.h"

#include <QGuiApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Whether the server's extension knows the suspend request (version 1.1).
bool canSuspend(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return false;
    xcb_screensaver_query_version_reply_t *version = xcb_screensaver_query_version_reply(
        connection, xcb_screensaver_query_version(connection, 1, 1), nullptr);
    // Version 1.0 fails, 1.1 and 2.0 pass; a null reply counts as unknown.
    const bool known =
        version && (version->server_major_version > 1 ||
                    (version->server_major_version == 1 && version->server_minor_version >= 1));
    std::free(version);
    return known;
}

} // namespace

XScreenSaverSuspension::~XScreenSaverSuspension()
{
    resume();
}

bool XScreenSaverSuspension::suspend()
{
    if (m_connection)
        return true;
    // The X server Qt shows the window on is the one DISPLAY names.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // xcb_connect() returns an object even when it fails, so the error is asked for separately and
    // the object is disconnected in that case too.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) || !canSuspend(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // The checked form waits for the server's verdict, so that a refusal is not taken for a
    // suspension.
    xcb_generic_error_t *error =
        xcb_request_check(connection, xcb_screensaver_suspend_checked(connection, 1));
    if (error) {
        std::free(error);
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    return true;
}

void XScreenSaverSuspension::resume()
{
    if (!m_connection)
        return;
    xcb_screensaver_suspend(m_connection, 0);
    // xcb buffers requests: the flush sends this one before the connection closes.
    xcb_flush(m_connection);
    xcb_disconnect(m_connection);
    m_connection = nullptr;
}
