#pragma once

#include <QString>

#include <optional>

namespace quillvane {

// How long the user of this login session has not touched the keyboard,
// pointer or any other input device. Each desktop offers it differently (the
// X server, a screen saver service, the compositor), and some not at all.
class IdleTimeSource
{
public:
    virtual ~IdleTimeSource() = default;

    // A short name for the settings screen ("X11", "ScreenSaver", "Mutter").
    virtual QString name() const = 0;

    // Seconds since the last input; none when the source cannot tell now.
    virtual std::optional<double> secondsSinceLastInput() = 0;

    // Whether a reading can be taken now.
    virtual bool isAvailable() { return secondsSinceLastInput().has_value(); }
};

} // namespace quillvane
