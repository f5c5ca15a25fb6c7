#pragma once

#include <QLatin1String>
#include <QtGlobal>

namespace quillvane {

// Whether this runs in a Wayland session, even when the application itself
// talks to XWayland: an X client there sees only what happens in X windows,
// so an X key grab or the X idle counter would seem to work and then miss
// the user's input.
inline bool runsInWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace quillvane
