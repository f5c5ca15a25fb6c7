#pragma once

#include "crypto/SecretSealing.h"
#include "custody/AuthenticationError.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

namespace quillvane::testing {

// Plays the user at the presence prompt of beginAuthenticationSession(),
// which blocks its worker thread until the test answers. Each answer() call
// settles the oldest prompt; endAuthenticationSession() (a lock) cancels a
// prompt still showing, as a sealer whose lock also withdraws its prompt
// does. Sealing and opening are not played.
class ScriptedSealer final : public SecretSealing
{
public:
    enum class Answer { confirm, dismiss, refuse, withdrawnByLock };

    // Answers the oldest prompt once it shows; false when none shows
    // within a few seconds.
    [[nodiscard]] bool answer(Answer reply)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_showing > m_answers.size(); })) {
            return false;
        }
        m_answers.push_back(reply);
        m_changed.notify_all();
        return true;
    }

    // Lets a lock cancel the prompt showing (the default), or not.
    void setLockWithdrawsPrompt(bool withdraws)
    {
        std::lock_guard lock(m_mutex);
        m_lockWithdrawsPrompt = withdraws;
    }

    // From now on every prompt is dismissed at once, so no worker stays
    // blocked when a test ends early.
    void dismissAll()
    {
        std::lock_guard lock(m_mutex);
        m_dismissAll = true;
        m_changed.notify_all();
    }

    int promptsShown() const
    {
        std::lock_guard lock(m_mutex);
        return m_promptsShown;
    }
    int sessionsEnded() const
    {
        std::lock_guard lock(m_mutex);
        return m_sessionsEnded;
    }

    void beginAuthenticationSession() override
    {
        Answer reply;
        {
            std::unique_lock lock(m_mutex);
            ++m_promptsShown;
            ++m_showing;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_answers.empty() || m_dismissAll; });
            --m_showing;
            if (m_answers.empty()) {
                throw AuthenticationCancelled();
            }
            reply = m_answers.front();
            m_answers.pop_front();
        }
        switch (reply) {
        case Answer::confirm:
            return;
        case Answer::dismiss:
        case Answer::withdrawnByLock:
            throw AuthenticationCancelled();
        case Answer::refuse:
            throw AuthenticationFailed("Authentication failed: wrong password.");
        }
    }

    void endAuthenticationSession() noexcept override
    {
        std::lock_guard lock(m_mutex);
        ++m_sessionsEnded;
        if (m_lockWithdrawsPrompt && m_showing > m_answers.size()) {
            m_answers.push_back(Answer::withdrawnByLock);
            m_changed.notify_all();
        }
    }

    SealedSecret seal(std::span<const std::uint8_t>, std::span<const std::uint8_t>) override
    {
        throw std::logic_error("not played");
    }
    SecretBytes open(const SealedSecret&, std::span<const std::uint8_t>) override
    {
        throw std::logic_error("not played");
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Answer> m_answers;
    std::size_t m_showing = 0;
    int m_promptsShown = 0;
    int m_sessionsEnded = 0;
    bool m_lockWithdrawsPrompt = true;
    bool m_dismissAll = false;
};

} // namespace quillvane::testing
