/*
 * Says, before Qt starts, whether a display is usable: a chosen Qt platform or a Wayland display
 * ends the check, otherwise DISPLAY must be set and reachable.
 */
#include "shell/GraphicalSession.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillvane {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    return value && *value;
}

} // namespace

std::optional<std::string> whyNoGraphicalSession()
{
    if (isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    if (!isSet("DISPLAY")) {
        return "Quillvane needs a graphical session, and this one has none (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set). Start it from your desktop.";
    }
    // A null display name makes xcb use DISPLAY; the connection serves only this test and is
    // closed at once.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable) {
        return std::string("Quillvane needs a graphical session, but the display \"") + std::getenv("DISPLAY")
            + "\" cannot be reached.";
    }
    return std::nullopt;
}

} // namespace quillvane
