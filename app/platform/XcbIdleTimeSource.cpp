/*
 * Reports how long the display has been idle by asking the X server's MIT-SCREEN-SAVER extension
 * about the root window on Qt's connection. The constructor checks the connection, the extension
 * and the screen once. Each query then makes one round trip.
 */
#include "platform/XcbIdleTimeSource.h"

#include "platform/WaylandSession.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>


namespace quillvane {

std::unique_ptr<XcbIdleTimeSource> XcbIdleTimeSource::forApplication()
{
    xcb_connection_t* connection = nullptr;
    // qGuiApp would be an invalid downcast in a QCoreApplication (tests).
    auto* guiApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (auto* x11 = guiApp ? guiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        // In a Wayland session the connection stays null even though Qt speaks X11 through
        // XWayland.
        if (!runsInWaylandSession()) {
            connection = x11->connection();
        }
    }
    return std::make_unique<XcbIdleTimeSource>(connection);
}

XcbIdleTimeSource::XcbIdleTimeSource(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection)) {
        return;
    }
    // One round trip, once: whether the server has the extension at all.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // If any one of the connection's screen or the extension is missing, m_connection stays null
    // and the source reads as unavailable.
    if (!extension || !extension->present || !screen) {
        return;
    }
    m_connection = connection;
    m_root = screen->root;
}

QString XcbIdleTimeSource::name() const
{
    return QStringLiteral("X11");
}

bool XcbIdleTimeSource::isAvailable()
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

std::optional<double> XcbIdleTimeSource::secondsSinceLastInput()
{
    if (!isAvailable()) {
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
        m_connection, xcb_screensaver_query_info(m_connection, m_root), &error);
    // The error reply is freed whether or not one came, since free accepts null; a null reply
    // alone signals failure.
    std::free(error);
    if (!info) {
        return std::nullopt;
    }
    // The server counts milliseconds; for example, 2500 ms becomes 2.5 seconds.
    const double seconds = info->ms_since_user_input / 1000.0;
    std::free(info);
    return seconds;
}

} // namespace quillvane
