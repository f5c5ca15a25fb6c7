#pragma once

#include "platform/IdleTimeSource.h"

#include <memory>

struct xcb_connection_t;

namespace quillvane {

// Idle time from the X server's MIT-SCREEN-SAVER extension, which counts
// from the last input event of any device on the display.
class XcbIdleTimeSource final : public IdleTimeSource
{
public:
    // Over the connection Qt uses. Unavailable when the application is not
    // on X11 (Wayland, offscreen), and under XWayland, whose counter sees
    // only input sent to X windows and so would call a busy user idle.
    static std::unique_ptr<XcbIdleTimeSource> forApplication();

    // Over any connection (none: unavailable). The connection must outlive
    // the source.
    explicit XcbIdleTimeSource(xcb_connection_t* connection);

    QString name() const override;
    std::optional<double> secondsSinceLastInput() override;
    bool isAvailable() override;

private:
    xcb_connection_t* m_connection = nullptr; // null when the extension is missing
    unsigned int m_root = 0;
};

} // namespace quillvane
