#pragma once

#include "platform/IdleTimeSource.h"

#include <QDBusConnection>

#include <memory>
#include <vector>

namespace quillvane {

// Several idle-time sources in order of preference: a reading comes from
// the first one that answers, so a desktop that offers none of the earlier
// ones still gets one, and a service that goes away is replaced by the next.
// The source that answered last is asked first next time: the status bar
// reads every second, and each D-Bus source that cannot answer costs a
// blocking round trip.
class IdleTimeSourceChain final : public IdleTimeSource
{
public:
    explicit IdleTimeSourceChain(std::vector<std::unique_ptr<IdleTimeSource>> sources);

    // The X server's counter, then the freedesktop screen saver, then
    // GNOME's Mutter.
    static std::unique_ptr<IdleTimeSourceChain> forDesktop(const QDBusConnection& sessionBus);

    // The name of the source that gave the latest reading; empty before
    // one, and when none answered it.
    QString name() const override;
    std::optional<double> secondsSinceLastInput() override;

private:
    std::vector<std::unique_ptr<IdleTimeSource>> m_sources;
    QString m_lastAnswered;
    // Index of the source that answered last; none before a reading.
    std::optional<std::size_t> m_answering;
};

} // namespace quillvane
