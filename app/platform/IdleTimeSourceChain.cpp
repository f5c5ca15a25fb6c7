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
    for (const auto& source : m_sources) {
        if (const auto seconds = source->secondsSinceLastInput()) {
            m_lastAnswered = source->name();
            return seconds;
        }
    }
    m_lastAnswered.clear();
    return std::nullopt;
}

} // namespace quillvane
