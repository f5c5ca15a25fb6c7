/*
 * Asks idle-time sources in preference order and remembers which one answered last, so steady
 * readings cost a single call.
 */
#include "platform/IdleTimeSourceChain.h"

#include "platform/MutterIdleTimeSource.h"
#include "platform/ScreenSaverIdleTimeSource.h"
#include "platform/XcbIdleTimeSource.h"

namespace quillvane {

IdleTimeSourceChain::IdleTimeSourceChain(std::vector<std::unique_ptr<IdleTimeSource>> sources)
    : m_sources(std::move(sources))
{
}

std::unique_ptr<IdleTimeSourceChain> IdleTimeSourceChain::forDesktop(const QDBusConnection& sessionBus)
{
    std::vector<std::unique_ptr<IdleTimeSource>> sources;
    sources.push_back(XcbIdleTimeSource::forApplication());
    sources.push_back(std::make_unique<ScreenSaverIdleTimeSource>(sessionBus));
    sources.push_back(std::make_unique<MutterIdleTimeSource>(sessionBus));
    return std::make_unique<IdleTimeSourceChain>(std::move(sources));
}

QString IdleTimeSourceChain::name() const
{
    return m_lastAnswered;
}

std::optional<double> IdleTimeSourceChain::secondsSinceLastInput()
{
    // The last source that answered is tried first; when it still works, no other source is asked.
    if (m_answering) {
        if (const auto seconds = m_sources[*m_answering]->secondsSinceLastInput()) {
            return seconds;
        }
    }
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        // Example: with X11, ScreenSaver, Mutter and ScreenSaver answering last but now failing,
        // this tries X11 then Mutter, skipping ScreenSaver.
        if (i == m_answering) {
            continue; // just failed
        }
        if (const auto seconds = m_sources[i]->secondsSinceLastInput()) {
            m_answering = i;
            m_lastAnswered = m_sources[i]->name();
            return seconds;
        }
    }
    // No source answered, so name() goes empty and the next reading starts again from the first
    // source.
    m_answering.reset();
    m_lastAnswered.clear();
    return std::nullopt;
}

} // namespace quillvane
