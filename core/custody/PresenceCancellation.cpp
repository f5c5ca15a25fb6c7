/*
 * Shares a sticky cancelled flag and one handler between threads under a single mutex.
 */
#include "custody/PresenceCancellation.h"

namespace quillvane {

void PresenceCancellation::cancel()
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_handler)
        m_handler();
}

bool PresenceCancellation::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void PresenceCancellation::setHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
    // Installing a handler after cancel() runs it at once, so an earlier cancel is not lost.
    if (m_cancelled && m_handler)
        m_handler();
}

void PresenceCancellation::clearHandler()
{
    std::lock_guard lock(m_mutex);
    m_handler = nullptr;
}

} // namespace quillvane
