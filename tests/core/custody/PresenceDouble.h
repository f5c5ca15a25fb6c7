#pragma once

#include "custody/PresencePrompt.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace quillvane::testing {

// A presence prompt that answers from a script (success when the script is
// empty) and records what it was asked. With holdUntilCancelled() the next
// prompt stays "on screen" until its cancellation fires, like a dialog the
// user has not touched.
class PresenceDouble final : public PresencePrompt
{
public:
    void answerNext(PresenceResult result)
    {
        std::lock_guard lock(m_mutex);
        m_script.push_back(std::move(result));
    }
    void holdUntilCancelled()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }

    int prompts() const
    {
        std::lock_guard lock(m_mutex);
        return m_prompts;
    }
    std::string lastReason() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastReason;
    }
    // Blocks until a held prompt is showing.
    void waitUntilShowing()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_showing; });
    }

    PresenceResult authenticate(const std::string& reason, PresenceCancellation& cancellation) override
    {
        std::unique_lock lock(m_mutex);
        ++m_prompts;
        m_lastReason = reason;
        if (m_hold) {
            m_hold = false;
            bool cancelled = false;
            cancellation.setHandler([&] {
                std::lock_guard inner(m_cancelMutex);
                cancelled = true;
                m_cancelled.notify_all();
            });
            m_showing = true;
            m_changed.notify_all();
            lock.unlock();
            {
                std::unique_lock wait(m_cancelMutex);
                m_cancelled.wait(wait, [&] { return cancelled; });
            }
            cancellation.clearHandler();
            lock.lock();
            m_showing = false;
            return PresenceResult::cancelled();
        }
        if (m_script.empty())
            return PresenceResult::success();
        auto next = std::move(m_script.front());
        m_script.pop_front();
        return next;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::mutex m_cancelMutex;
    std::condition_variable m_cancelled;
    std::deque<PresenceResult> m_script;
    int m_prompts = 0;
    std::string m_lastReason;
    bool m_hold = false;
    bool m_showing = false;
};

} // namespace quillvane::testing
